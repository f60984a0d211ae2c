// The findings export: records built from the checks' results, JSON and CSV as written, the JSON
// read back, the messages for files that cannot be compared, and writes that never leave a
// partial file. The export of the bundled example is validated against docs/findings-schema.json.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <string>
#include <vector>

#include "findings/findings_export.h"
#include "findings/json_schema_check.h"
#include "support/test_support.h"

namespace hydrovet::findings {
namespace {

namespace fs = std::filesystem;

// A single-run state: natural and floodway profiles are chosen by number, and multiple-profile
// mode is off, which the header test below expects to yield empty multipleProfiles.
app::WorkingState runState() {
    app::WorkingState state;
    state.projectFile = "/p/creek.prj";
    state.projectBase = "/p/creek.";
    state.planFile = "/p/creek.p01";
    state.geometryFile = "/p/creek.g01";
    state.flowFile = "/p/creek.f01";
    // The list entries keep their leading "#" while naturalProfileName and floodwayProfileName do
    // not. The export's header takes its profile names from this list ("#PF 1"), and each check's
    // profiles from the plain names ("PF 1", "FW").
    state.profileNames = {"#PF 1", "#PF 2", "#FW"};
    state.profileCount = 3;
    // Profile numbers count from 1 into profileNames: natural 1 is "#PF 1" and floodway 3 is
    // "#FW", as the header test expects.
    state.naturalProfile = 1;
    state.floodwayProfile = 3;
    state.naturalProfileName = "PF 1";
    state.floodwayProfileName = "FW";
    // With a surcharge of 0.5 the header holds 0.5; the multiple-profile case below sets 0 and
    // expects no surcharge at all.
    state.allowableSurcharge = 0.5f;
    return state;
}

// A finding gets the reach "Upper" only when it has a station, so the located findings share a
// reach and the one without a station has none, as its CSV row shows with an empty reach field.
checks::Finding finding(std::string code, std::string river, std::optional<float> station, std::string structure,
                        std::optional<int> section, std::vector<std::string> lines, int reportLine) {
    checks::Finding f;
    f.code = std::move(code);
    f.river = std::move(river);
    f.reach = station ? "Upper" : "";
    f.station = station;
    f.structure = std::move(structure);
    f.section = section;
    f.lines = std::move(lines);
    f.reportLine = reportLine;
    return f;
}

// Two checks: NT (completed) with a finding at a plain section whose river name holds a
// Windows-1252 letter and one at a bridge; XS (cut short, its extension in capitals) with one
// finding without a location.
std::vector<checks::CheckResult> runResults() {
    // CheckResult takes the report path, whether the check completed, and its findings. The
    // check's name comes from the report path's extension.
    checks::CheckResult nt{"/p/creek.nt", true, {}};
    // The river holds the single Windows-1252 byte for ñ, which the export must decode to UTF-8.
    // The structure is one blank, which the export turns into "". The location line prints the
    // station as ".5", which stationText must keep, while station is 0.5. The quoted words on the
    // third line exercise CSV quote doubling.
    nt.findings.push_back(finding("NT RC 01", "Ca\xF1o Creek", 0.5f, " ", std::nullopt,
                                  {"RS:      .5 ", "NT RC 01 Left overbank n value is less than 0.035",
                                   "         The n value, \"quoted\", should be reevaluated."},
                                  40));
    // A finding at a bridge, with section 2, so that structure and section are both filled and
    // both exported.
    nt.findings.push_back(finding("NT RS 02", "Ca\xF1o Creek", 1050.0f, "Bridge", 2,
                                  {"RS:      1050 ", "NT RS 02 The channel n value of 0.04"}, 60));
    // The capital extension ".XS" must still give the check name "xs", and false marks this check
    // as cut short.
    checks::CheckResult xs{"/p/creek.XS", false, {}};
    // A finding without river, station or section, so every location field is written as null in
    // JSON and left empty in CSV.
    xs.findings.push_back(
        finding("XS BC 01", "", std::nullopt, "", std::nullopt, {"XS BC 01 Friction slope method, as set, differs"}, 12));
    return {nt, xs};
}

// The fields are the HEC-RAS version, the program, its version and the creation time, which the
// header echoes as hecRasVersion and created.
const RunInfo kInfo{"4.1.0", "hydrovet-cli", "1.4", "2026-12-13T02:00:00Z"};

// Levels of two of the codes; XS BC 01 has none here.
const LevelTable& levels() {
    // Parsed once and kept for every test. Two blanks between code and level are accepted, just as
    // the single blank in the comparison tests is.
    static const LevelTable table = LevelTable::parse("NT RC 01  attention\nNT RS 02  check\n", "levels.txt");
    return table;
}

FindingsExport runExport() { return buildExport(runState(), runResults(), kInfo, levels()); }

TEST(FindingsExport, RecordsHoldTheCodesPlacesAndPrintedLines) {
    const FindingsExport e = runExport();
    const ExportHeader& h = e.header;
    EXPECT_EQ(h.project, "/p/creek.prj");
    EXPECT_EQ(h.projectName(), "creek.prj");
    EXPECT_EQ(h.hecRasReport, "/p/creek.rep");
    EXPECT_EQ(h.hecRasVersion, "4.1.0");
    EXPECT_EQ(h.profiles, (std::vector<std::string>{"#PF 1", "#PF 2", "#FW"}));
    ASSERT_TRUE(h.naturalProfile && h.floodwayProfile);
    EXPECT_EQ(h.naturalProfile->number, 1);
    EXPECT_EQ(h.naturalProfile->name, "#PF 1");
    EXPECT_EQ(h.floodwayProfile->number, 3);
    EXPECT_TRUE(h.multipleProfiles.empty());
    EXPECT_EQ(h.surcharge, 0.5);
    EXPECT_EQ(h.created, "2026-12-13T02:00:00Z");

    ASSERT_EQ(e.checks.size(), 2u);
    EXPECT_EQ(e.checks[0].check, "nt");
    EXPECT_TRUE(e.checks[0].completed);
    EXPECT_EQ(e.checks[0].findingCount, 2);
    // A check's profiles are the natural and floodway names, in that order and without "#".
    EXPECT_EQ(e.checks[0].profiles, (std::vector<std::string>{"PF 1", "FW"}));  // as the report's profile line
    EXPECT_EQ(e.checks[1].check, "xs");
    EXPECT_FALSE(e.checks[1].completed);

    // Findings keep the order of the checks, then each check's own order, so e.findings[2] is the
    // XS finding.
    ASSERT_EQ(e.findings.size(), 3u);
    const ExportedFinding& a = e.findings[0];
    EXPECT_EQ(a.check, "nt");
    EXPECT_EQ(a.family, "NT");
    EXPECT_EQ(a.category, "RC");
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(a.level, "attention");
    EXPECT_EQ(a.river, "Ca\u00F1o Creek");  // decoded from Windows-1252 to UTF-8
    EXPECT_EQ(a.stationText, ".5");         // as the location line prints it
    EXPECT_EQ(a.station, 0.5);
    EXPECT_EQ(a.structure, "");
    EXPECT_EQ(a.section, std::nullopt);
    EXPECT_EQ(a.reportLine, 40);
    EXPECT_EQ(a.lines.size(), 3u);
    EXPECT_EQ(a.messageLines().front(), "NT RC 01 Left overbank n value is less than 0.035");
    const ExportedFinding& b = e.findings[1];
    EXPECT_EQ(b.structure, "Bridge");
    EXPECT_EQ(b.level, "check");
    EXPECT_EQ(b.section, 2);
    EXPECT_EQ(b.stationText, "1050");
    const ExportedFinding& c = e.findings[2];
    EXPECT_EQ(c.check, "xs");
    // A code missing from the level table gets "" here, and null in JSON.
    EXPECT_EQ(c.level, "");  // a code without a level in the table
    EXPECT_EQ(c.stationText, std::nullopt);
    EXPECT_EQ(c.station, std::nullopt);

    // Multiple profiles: the header lists them, the multiple-profile check's findings name them.
    app::WorkingState multiple = runState();
    // Switching to multiple-profile mode and clearing the natural and floodway numbers leaves the
    // header without a natural profile. Selected slots 1 and 2 hold profile numbers 1 and 2, so
    // multipleProfiles[1] is number 2, named "#PF 2" from profileNames.
    multiple.naturalProfile = 0;
    multiple.floodwayProfile = 0;
    multiple.multipleProfileMode = true;
    multiple.selectedProfiles[1] = 1;
    multiple.selectedProfiles[2] = 2;
    multiple.selectedProfileNames[1] = "PF 1";
    multiple.selectedProfileNames[2] = "PF 2";
    multiple.allowableSurcharge = 0.0f;
    // A completed check with no findings is enough to test the header and the check's profiles,
    // which here come from the selected names.
    const FindingsExport m = buildExport(multiple, {checks::CheckResult{"/p/creek.mp", true, {}}}, kInfo, levels());
    EXPECT_FALSE(m.header.naturalProfile);
    ASSERT_EQ(m.header.multipleProfiles.size(), 2u);
    EXPECT_EQ(m.header.multipleProfiles[1].number, 2);
    EXPECT_EQ(m.header.multipleProfiles[1].name, "#PF 2");
    EXPECT_EQ(m.header.surcharge, std::nullopt);
    EXPECT_EQ(m.checks[0].profiles, (std::vector<std::string>{"PF 1", "PF 2"}));
}

// The name is the report path's extension in lower case. A dot in a folder name does not count, so
// "/p.q/creek" gives "", and backslash paths are read too.
TEST(FindingsExport, CheckNamesComeFromTheReportSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"/p/creek.nt", "nt"}, {"C:\\Models\\Creek.BR", "br"}, {"/p.q/creek.fw", "fw"}, {"/p.q/creek", ""}};
    for (const auto& [path, name] : cases) EXPECT_EQ(checkName(path), name) << path;
}

// Numbers must stay JSON numbers rather than text, and absent optional values must be null rather
// than missing; the schema version written is 2.
TEST(FindingsExport, JsonHoldsNumbersAsNumbersAndReadsBackWhole) {
    const FindingsExport e = runExport();
    const QJsonObject json = QJsonDocument::fromJson(toJsonBytes(e)).object();
    EXPECT_EQ(json.value("format").toString(), "hydrovet-findings");
    EXPECT_TRUE(json.value("schemaVersion").isDouble());
    EXPECT_EQ(json.value("schemaVersion").toInt(), 2);
    const QJsonObject header = json.value("header").toObject();
    EXPECT_TRUE(header.value("surcharge").isDouble());
    EXPECT_EQ(header.value("naturalProfile").toObject().value("number").toInt(-1), 1);
    const QJsonArray findings = json.value("findings").toArray();
    ASSERT_EQ(findings.size(), 3);
    const QJsonObject first = findings[0].toObject();
    for (const char* key : {"number", "station", "reportLine"}) EXPECT_TRUE(first.value(key).isDouble()) << key;
    EXPECT_EQ(first.value("station").toDouble(), 0.5);
    EXPECT_EQ(first.value("stationText").toString(), ".5");
    EXPECT_EQ(first.value("river").toString(), QString::fromUtf8("Ca\u00F1o Creek"));
    // section is null for a finding without one and a number for the bridge finding.
    EXPECT_TRUE(first.value("section").isNull());
    EXPECT_TRUE(findings[1].toObject().value("section").isDouble());
    EXPECT_TRUE(findings[2].toObject().value("station").isNull());
    EXPECT_TRUE(findings[2].toObject().value("stationText").isNull());
    EXPECT_EQ(first.value("level").toString(), "attention");
    // An empty level in the record is written as null, not as "".
    EXPECT_TRUE(findings[2].toObject().value("level").isNull());

    // Reading the written bytes back must restore every field of every finding, so any field that
    // toJsonBytes writes but fromJsonBytes drops, or the reverse, fails here.
    const FindingsExport back = fromJsonBytes(toJsonBytes(e), "f.json");
    EXPECT_EQ(back.header.project, e.header.project);
    EXPECT_EQ(back.header.floodwayProfile->name, "#FW");
    EXPECT_EQ(back.header.surcharge, 0.5);
    ASSERT_EQ(back.checks.size(), 2u);
    EXPECT_FALSE(back.checks[1].completed);
    ASSERT_EQ(back.findings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ExportedFinding& x = back.findings[i];
        const ExportedFinding& y = e.findings[i];
        EXPECT_EQ(x.code, y.code);
        EXPECT_EQ(x.number, y.number);
        EXPECT_EQ(x.level, y.level);
        EXPECT_EQ(x.river, y.river);
        EXPECT_EQ(x.stationText, y.stationText);
        EXPECT_EQ(x.station, y.station);
        EXPECT_EQ(x.structure, y.structure);
        EXPECT_EQ(x.section, y.section);
        EXPECT_EQ(x.profiles, y.profiles);
        EXPECT_EQ(x.lines, y.lines);
        EXPECT_EQ(x.reportLine, y.reportLine);
    }
}

// Records end in CRLF. The message field holds all of a finding's lines joined by CRLF, is always
// quoted, and doubles embedded quotes. station keeps the printed text ".5" while station_value
// holds 0.5. Profiles are joined by ";", and the XS finding, which has no location, still lists
// "PF 1;FW".
TEST(FindingsExport, CsvIsQuotedAsRfc4180Says) {
    const FindingsExport e = runExport();
    const std::string expected =
        "project,plan,check,code,family,category,number,level,river,reach,station,station_value,structure,section,"
        "profiles,report_line,message\r\n"
        "/p/creek.prj,/p/creek.p01,nt,NT RC 01,NT,RC,1,attention,Ca\u00F1o Creek,Upper,.5,0.5,,,PF 1;FW,40,"
        "\"RS:      .5 \r\nNT RC 01 Left overbank n value is less than 0.035\r\n"
        "         The n value, \"\"quoted\"\", should be reevaluated.\"\r\n"
        "/p/creek.prj,/p/creek.p01,nt,NT RS 02,NT,RS,2,check,Ca\u00F1o Creek,Upper,1050,1050,Bridge,2,PF 1;FW,60,"
        "\"RS:      1050 \r\nNT RS 02 The channel n value of 0.04\"\r\n"
        "/p/creek.prj,/p/creek.p01,xs,XS BC 01,XS,BC,1,,,,,,,,PF 1;FW,12,"
        "\"XS BC 01 Friction slope method, as set, differs\"\r\n";
    EXPECT_EQ(toCsv(e).toStdString(), expected);
}

TEST(FindingsExport, FilesThatCannotBeComparedAreNamedWithTheirFault) {
    const QByteArray valid = toJsonBytes(runExport());
    // Parses the valid export, applies one edit and serializes it again, so each case differs from
    // a readable file in a single place.
    auto edited = [&valid](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject root = QJsonDocument::fromJson(valid).object();
        edit(root);
        return QJsonDocument(root).toJson();
    };
    // QJsonObject and QJsonArray accessors return copies, so the edited first finding and the
    // findings array have to be written back into the root. An undefined value means the key is
    // removed.
    auto editFinding = [&edited](const char* key, const QJsonValue& value) {
        return edited([key, value](QJsonObject& root) {
            QJsonArray findings = root.value("findings").toArray();
            QJsonObject first = findings[0].toObject();
            if (value.isUndefined())
                first.remove(key);
            else
                first.insert(key, value);
            findings[0] = first;
            root.insert("findings", findings);
        });
    };
    const std::string invalid = "f.json is not a valid findings export: ";
    const std::string notOurs = "f.json is not a findings export of HYDROVET.";
    const struct {
        const char* name;
        QByteArray bytes;
        std::string message;
    } cases[] = {
        {"a JSON array", "[1, 2]", notOurs},
        {"another program's JSON", R"({"format": "other", "schemaVersion": 1})", notOurs},
        {"no format", edited([](QJsonObject& r) { r.remove("format"); }), notOurs},
        {"an older schema version", edited([](QJsonObject& r) { r.insert("schemaVersion", 0); }),
         "f.json was written with findings schema version 0; this program reads versions 1 to 2. Export the earlier "
         "run again with this program."},
        {"a later schema version", edited([](QJsonObject& r) { r.insert("schemaVersion", 3); }),
         "f.json was written with findings schema version 3; this program reads versions 1 to 2. Export the earlier "
         "run again with this program."},
        {"a version with a fraction", edited([](QJsonObject& r) { r.insert("schemaVersion", 1.5); }),
         "f.json was written with findings schema version 1.5; this program reads versions 1 to 2. Export the "
         "earlier run again with this program."},
        {"a version as text", edited([](QJsonObject& r) { r.insert("schemaVersion", "1"); }),
         "f.json was written with findings schema version (none); this program reads versions 1 to 2. Export the "
         "earlier run again with this program."},
        {"no level in version 2", editFinding("level", QJsonValue(QJsonValue::Undefined)),
         invalid + "findings[0].level is missing or not a string or null."},
        {"an unknown level", editFinding("level", "urgent"),
         invalid + "findings[0].level is missing or not attention, check, information or null."},
        {"no project", edited([](QJsonObject& r) {
             QJsonObject h = r.value("header").toObject();
             h.remove("project");
             r.insert("header", h);
         }),
         invalid + "header.project is missing or not a string."},
        {"a station as text", editFinding("station", "1200"),
         invalid + "findings[0].station is missing or not a number or null."},
        {"a report line with a fraction", editFinding("reportLine", 1.5),
         invalid + "findings[0].reportLine is missing or not a whole number."},
        {"no lines", editFinding("lines", QJsonValue(QJsonValue::Undefined)),
         invalid + "findings[0].lines is missing or not an array."},
        {"a line that is a number", editFinding("lines", QJsonArray{"RS: 1", 7}),
         invalid + "findings[0].lines[1] is missing or not a string."},
    };
    // Each case must throw FindingsError with exactly the expected text. A file that is not a JSON
    // object, or whose format is missing or foreign, gets the "not a findings export" message. A
    // schemaVersion outside 1 to 2, or a fractional one, is quoted in the message, and one given
    // as text shows as "(none)".
    for (const auto& c : cases) {
        try {
            fromJsonBytes(c.bytes, "f.json");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FindingsError& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
    // Only the prefix is compared, because the parser's own error text follows the opening
    // parenthesis.
    try {
        fromJsonBytes("{\"format\": ", "f.json");
        ADD_FAILURE() << "broken JSON accepted";
    } catch (const FindingsError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("f.json is not a findings export of HYDROVET: it is not JSON (", 0), 0u)
            << e.what();
    }
}

// A file of schema version 1, written before findings had a level, is still read; its findings
// have none.
TEST(FindingsExport, VersionOneFilesAreReadWithoutLevels) {
    // A version 2 export is rewritten as version 1 with every level removed. The same missing
    // level that is rejected in version 2 must be accepted here, and each finding must read back
    // with "".
    QJsonObject root = QJsonDocument::fromJson(toJsonBytes(runExport())).object();
    root.insert("schemaVersion", 1);
    QJsonArray findings = root.value("findings").toArray();
    for (qsizetype i = 0; i < findings.size(); ++i) {
        QJsonObject f = findings[i].toObject();
        f.remove("level");
        findings[i] = f;
    }
    root.insert("findings", findings);
    const FindingsExport back = fromJsonBytes(QJsonDocument(root).toJson(), "old.json");
    ASSERT_EQ(back.findings.size(), 3u);
    for (const ExportedFinding& f : back.findings) EXPECT_EQ(f.level, "") << f.code;
    EXPECT_EQ(back.findings[0].code, "NT RC 01");
    EXPECT_EQ(back.findings[0].lines.size(), 3u);
}

TEST(FindingsExport, WritesAreWholeOrNothing) {
    test::TempDir dir;
    const fs::path file = dir / "f.json";
    test::writeFile(file, "the earlier contents, longer than the new ones");
    // The new contents are shorter than the old, so a write that only overwrote in place would
    // leave a tail of the earlier text behind.
    writeFileAtomically(file, "new", "the findings file");
    EXPECT_EQ(test::readFile(file), "new");

    const fs::path missing = dir / "missing" / "f.json";
    try {
        // Writing into a folder that does not exist must throw; the message begins with the given
        // description and the full path.
        writeFileAtomically(missing, "x", "the findings file");
        ADD_FAILURE() << "a write into a missing folder succeeded";
    } catch (const FindingsError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write the findings file " + missing.string() + ": ", 0), 0u)
            << e.what();
    }
    // Nothing beside the one file: no temporary left behind.
    std::vector<std::string> names;
    // After one good write and one failed write, the folder must hold only f.json, so neither
    // write may leave a temporary file behind.
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"f.json"});

    try {
        // A missing earlier export is reported as "the earlier findings file" with its path, not
        // as a parse error.
        readExport(dir / "absent.json");
        ADD_FAILURE() << "a missing earlier file was read";
    } catch (const FindingsError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot read the earlier findings file " + (dir / "absent.json").string() +
                                                  ": ",
                                              0),
                  0u)
            << e.what();
    }
}

// The validator catches what it must, so that a clean result below means something.
TEST(FindingsSchema, ValidatorRejectsWrongTypesMissingAndUnknownFields) {
    const fs::path schema = fs::path(HYDROVET_SOURCE_DIR) / "docs" / "findings-schema.json";
    test::JsonSchemaCheck check(schema);
    const QJsonObject valid = QJsonDocument::fromJson(toJsonBytes(runExport())).object();
    EXPECT_EQ(check.errors(valid), std::vector<std::string>{});

    // Changes the first finding the same way editFinding does above, but returns the object,
    // because the validator checks objects rather than bytes.
    auto withFinding = [&valid](const char* key, const QJsonValue& value) {
        QJsonObject root = valid;
        QJsonArray findings = root.value("findings").toArray();
        QJsonObject first = findings[0].toObject();
        if (value.isUndefined())
            first.remove(key);
        else
            first.insert(key, value);
        findings[0] = first;
        root.insert("findings", findings);
        return root;
    };
    const struct {
        QJsonObject json;
        std::string error;
    } cases[] = {
        {withFinding("station", "0.5"), "$.findings[0].station: is string, not [\"number\",\"null\"]"},
        {withFinding("number", 1.5), "$.findings[0].number: is number, not [\"integer\",\"null\"]"},
        {withFinding("code", "NT RC 1"), "$.findings[0].code: \"NT RC 1\" does not match ^[A-Z]{2} [A-Z]{2} [0-9]{2}$"},
        {withFinding("check", "zz"), "$.findings[0].check: is none of the allowed values"},
        {withFinding("river", QJsonValue(QJsonValue::Undefined)), "$.findings[0]: lacks river"},
        {withFinding("colour", "red"), "$.findings[0]: has the unknown field colour"},
        {withFinding("lines", QJsonArray{}), "$.findings[0].lines: has too few items"},
        {withFinding("reportLine", 0), "$.findings[0].reportLine: is below the minimum"},
        {withFinding("level", "urgent"), "$.findings[0].level: is none of the allowed values"},
        {withFinding("level", QJsonValue(QJsonValue::Undefined)), "$.findings[0]: lacks level"},
    };
    // Each change must produce exactly one error, with its path given from "$". Unlike the version
    // 1 reader, the schema requires the level key, which may be null.
    for (const auto& c : cases) EXPECT_EQ(check.errors(c.json), std::vector<std::string>{c.error}) << c.error;

    QJsonObject older = valid;
    // The schema fixes schemaVersion to a constant, so version 0 fails with only that error.
    older.insert("schemaVersion", 0);
    EXPECT_EQ(check.errors(older), std::vector<std::string>{"$.schemaVersion: is not the constant"});
}

}  // namespace
}  // namespace hydrovet::findings
