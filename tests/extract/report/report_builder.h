// Hand-made HEC-RAS reports in the layout of HEC-RAS 3.1 and later, for the reader tests: every
// block is written at the columns the reader takes its values from, with CR LF line ends.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace hydrovet::extract::testing {

inline std::string padRight(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

inline std::string padLeft(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Lines joined with CR LF, the last one ended too.
inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Values of one cross-section output block, as the report prints them.
struct CsValues {
    std::string profile;  // profile name; the title shows it after "Profile #"
    std::string eg = "100.50", velHead = "0.25", ws = "100.25", crit = "98.10";
    std::string q = "1500.00", qLob = "120.00", qChl = "1300.00", qRob = "80.00";
    std::string top = "250.00";
    std::string depth = "6.20", dLob = "1.10", dChl = "4.80", dRob = "0.90";
    std::string conv = "85432.1";
    std::string minCh = "94.05";
};

// One "*"-framed line of a cross-section output: a label and value, a second label and three
// values (English layout: values at columns 27, 63, 74, 85; SI: 25, 59, 70, 81). A value wider
// than 8 characters pushes the following separators right, as HEC-RAS does.
inline std::string csLine(const std::string& label, const std::string& v1, const std::string& label2,
                          const std::string& v2, const std::string& v3, const std::string& v4, bool english = true)
{
    const std::size_t labelWidth = english ? 23 : 21;
    auto cell = [](const std::string& v) { return padLeft(v, 8) + "  *"; };
    return "* " + padRight(label, labelWidth) + "*" + cell(v1) + " " + padRight(label2, labelWidth) + "*" + cell(v2)
           + cell(v3) + cell(v4);
}

inline std::vector<std::string> csOutputBlock(const CsValues& v, bool english = true)
{
    const std::string stars(english ? 95 : 91, '*');
    return {
        "CROSS SECTION OUTPUT  Profile #" + v.profile,
        stars,
        csLine("E.G. Elev (ft)", v.eg, "Element", "Left OB", "Channel", "Right OB", english),
        csLine("Vel Head (ft)", v.velHead, "Wt. n-Val.", "0.060", "0.035", "0.060", english),
        csLine("W.S. Elev (ft)", v.ws, "Reach Len. (ft)", "100.00", "110.00", "120.00", english),
        csLine("Crit W.S. (ft)", v.crit, "Flow Area (sq ft)", "60.00", "300.00", "40.00", english),
        csLine("E.G. Slope (ft/ft)", "0.002000", "Area (sq ft)", "60.00", "300.00", "40.00", english),
        csLine("Q Total (cfs)", v.q, "Flow (cfs)", v.qLob, v.qChl, v.qRob, english),
        csLine("Top Width (ft)", v.top, "Top Width (ft)", "50.00", "60.00", "140.00", english),
        csLine("Vel Total (ft/s)", "3.75", "Avg. Vel. (ft/s)", "2.00", "4.33", "2.00", english),
        csLine("Max Chl Dpth (ft)", v.depth, "Hydr. Depth (ft)", v.dLob, v.dChl, v.dRob, english),
        csLine("Conv. Total (cfs)", v.conv, "Conv. (cfs)", "7000.0", "70000.0", "8432.1", english),
        csLine("Length Wtd. (ft)", "108.00", "Wetted Per. (ft)", "51.00", "62.00", "141.00", english),
        csLine("Min Ch El (ft)", v.minCh, "Shear (lb/sq ft)", "0.30", "0.90", "0.20", english),
        csLine("Alpha", "1.20", "Stream Power (lb/ft s)", "0.60", "3.90", "0.40", english),
        csLine("Frctn Loss (ft)", "0.20", "Cum Volume (acre-ft)", "1.00", "5.00", "1.00", english),
        csLine("C & E Loss (ft)", "0.01", "Cum SA (acres)", "0.50", "1.50", "0.60", english),
        stars,
    };
}

// "Station Elevation Data" or "Manning's n Values" with the count at columns 31-38 and the
// pairs five to a line in 16-character cells.
inline std::vector<std::string> pointBlock(const std::string& title, const std::string& second,
                                           const std::vector<std::pair<std::string, std::string>>& points,
                                           int count = -1)
{
    std::vector<std::string> lines;
    lines.push_back(padRight(title, 26) + "num=" + padLeft(std::to_string(count < 0 ? points.size() : count), 8));
    std::string head;
    for (std::size_t k = 0; k < std::min<std::size_t>(5, points.size()); ++k)
        head += padLeft("Sta", 8) + padLeft(second, 8);
    lines.push_back(head);
    lines.push_back(std::string(head.size(), '*'));
    std::string row;
    for (std::size_t k = 0; k < points.size(); ++k) {
        row += padLeft(points[k].first, 8) + padLeft(points[k].second, 8);
        if (k % 5 == 4) {
            lines.push_back(row);
            row.clear();
        }
    }
    if (!row.empty())
        lines.push_back(row);
    return lines;
}

// "Bank Sta" with reach lengths: banks at columns 7-14 and 15-22, lengths at 32, 40, 48,
// coefficients at 63 and 73.
inline std::vector<std::string> bankBlock(const std::string& left, const std::string& right, const std::string& lob,
                                          const std::string& chl, const std::string& rob, const std::string& contr,
                                          const std::string& expan)
{
    return {"Bank Sta: Left   Right    Lengths: Left Channel   Right     Coeff Contr.   Expan.",
            std::string(6, ' ') + padLeft(left, 8) + padLeft(right, 8) + std::string(9, ' ') + padLeft(lob, 8)
                + padLeft(chl, 8) + padLeft(rob, 8) + std::string(7, ' ') + padLeft(contr, 8) + "  "
                + padLeft(expan, 8)};
}

// The location pair: "RIVER: name" and "REACH: name   RS: station" (station at column 31).
inline std::vector<std::string> locationPair(const std::string& river, const std::string& reach,
                                             const std::string& station)
{
    return {"RIVER: " + river, "REACH: " + padRight(reach, 19) + "RS: " + station};
}

// An encroachment table line: station 1-8, profile 9-24, method 27-34, values 35-42 and 43-50.
inline std::string encroachmentLine(const std::string& station, const std::string& profile, const std::string& method,
                                    const std::string& value1, const std::string& value2)
{
    return padRight(station, 8) + padRight(profile, 16) + "  " + padLeft(method, 8) + padLeft(value1, 8)
           + padLeft(value2, 8);
}

// A row of the profile output table with river and profile columns: 12 values.
inline std::string tableRow(const std::string& river, const std::string& reach, const std::string& station,
                            const std::string& profile, const std::vector<std::string>& values)
{
    std::string row = "* " + padRight(river, 12) + "* " + padRight(reach, 12) + "* " + padRight(station, 12);
    if (!profile.empty())
        row += "* " + padRight(profile, 12);
    row += "*";
    for (const auto& value : values)
        row += padLeft(value, 12) + " *";
    return row;
}

inline const std::vector<std::string>& tableHeaderRiverProfile()
{
    static const std::vector<std::string> lines = {
        "Profile Output Table - HYDROVET",
        std::string(210, '*'),
        "* River       * Reach       * River Sta   * Profile     *Froude # Chl *Top Wdth Act *Conv. Ratio "
        "*Prof Delta WS *Left Sta Eff *Enc Sta L *Center Station *Enc Sta R *Rght Sta Eff *Min Ch El *Left Stagn "
        "*Right Stagn *",
        "*             *             *             *             *             *        (ft) *            *"
        "         (ft) *        (ft) *     (ft) *          (ft) *     (ft) *        (ft) *     (ft) *      (ft) *"
        "       (ft) *",
        std::string(210, '*'),
    };
    return lines;
}

}  // namespace hydrovet::extract::testing
