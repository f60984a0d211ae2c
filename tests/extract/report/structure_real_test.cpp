// Structure blocks of real HEC-RAS 3.0.1 reports (the older layout): the bridges and culverts of
// Q128-00-00.rep (11 bridges, 8 culverts, 44 bridge and 36 culvert output blocks) and the
// bridges with pier data of G103-00-00LH.rep, values compared with the report text.
#include "extract/report/report_fixture.h"

#include "extract/report/old_report_reader.h"
#include "extract/report/structure_blocks.h"
#include "platform/ui.h"

namespace hydrovet::extract::testing {
namespace {

// Reads a whole report in the older layout as HEC-RAS 3 output. Its messages go to a local
// recording UI that the tests do not inspect.
class RealStructures : public ReaderFixture {
protected:
    void readWhole(const fs::path& path)
    {
        state->olderLayout = true;
        working.hecRasMajorVersion = "3";
        LineSource source = LineSource::open(path);
        platform::RecordingUi ui;
        readOldReportLines(source, *state, *out, ui);  // these reports end with another table
    }
};

TEST_F(RealStructures, AdlongDitchBridgesAndCulverts)
{
    HYDROVET_REQUIRE_REAL(path, "Q128-00-00", "Q128-00-00.rep");
    // Reading must get through the whole report without throwing before any table is checked.
    ASSERT_NO_THROW(readWhole(path));

    // The 44 bridge rows are 11 bridges times four profiles, and the 36 culvert rows are nine per
    // profile, as the grouped counts below show.
    EXPECT_EQ(count("bridge"), 44);
    EXPECT_EQ(count("culvert"), 36);
    // 160 = (44 + 36) × 2: each bridge or culvert output block adds one Up and one Down cs row,
    // and the filter keeps only rows with a structure label.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cs WHERE struc <> ' '"), (std::vector<std::string>{"160"}));
    // Every structure has its four profiles in order.
    EXPECT_EQ(rows("SELECT profNo, COUNT(*) FROM bridge GROUP BY profNo ORDER BY profNo"),
              (std::vector<std::string>{"1|11", "2|11", "3|11", "4|11"}));
    EXPECT_EQ(rows("SELECT profNo, COUNT(*) FROM culvert GROUP BY profNo ORDER BY profNo"),
              (std::vector<std::string>{"1|9", "2|9", "3|9", "4|9"}));

    // The bridge at 30700, profile #10 (report lines 2121-2141).
    EXPECT_EQ(rows("SELECT [bridge Name], desc, Dist_up_xs, Width_deck_road, Coeff_weir, Cd, kVal, [Lowflow method], "
                   "[Highflow method], [friction component], [weight component], [critical depth], inside, "
                   "[upstream elev], Shape_weir_crest, MaxSubmerg_weir FROM bridge WHERE rs = 30700 AND profNo = 1"),
              (std::vector<std::string>{
                  "Bridge #1|1' diameter natural gas pipe line|17|1|2.6|0|0|Highest Energy Answer|Energy Only|"
                  "Add Friction component to Momentum|Do not add Weight component to Momentum|"
                  "Class B flow critical depth computations use critical depth|inside the bridge at the upstream end|"
                  "Criteria to check for pressure flow = Upstream energy grade line|Broad Crested|0.95"}));
    // Summary values of the same block, through to the selected method brSelMthd, which is stored
    // as text.
    EXPECT_EQ(rows("SELECT egUS, wsUS, qTotal, qBridge, qWeir, WEIRSTAL, WEIRSTAR, weirSubmerg, weirMaxdepth, MinTopRd, "
                   "minElPrs, deltaEG, deltaWS, brOpenArea, brOpenVel, CoefQ, brSelMthd FROM bridge "
                   "WHERE rs = 30700 AND profNo = 1"),
              (std::vector<std::string>{"59.56|59.55|65|3.19|0|0|0|0|0|56.67|55.94|0.02|0.02|9.79|0.33|0|Energy only"}));
    // The paired columns of the same block, with each _up value selected just before its _dn
    // partner.
    EXPECT_EQ(rows("SELECT egelev_up, egelev_dn, wselev_up, wselev_dn, Critws_up, Critws_dn, maxchldpth_up, "
                   "maxchldpth_dn, veltotal_up, veltotal_dn, flowarea_up, flowarea_dn, froudechl_up, froudechl_dn, "
                   "specifforce_up, specifforce_dn, hydrdepth_up, hydrdepth_dn, wptotal_up, wptotal_dn, convTotal_up, "
                   "convtotal_dn, topwidth_up, topwidth_dn, frctnLoss_up, frctnLoss_dn, ceLoss_up, ceLoss_dn, "
                   "shearTotal_up, shearTotal_dn, powertotal_up, powertotal_dn FROM bridge "
                   "WHERE rs = 30700 AND profNo = 1"),
              (std::vector<std::string>{"59.56|59.55|59.54|59.54|55.81|55.8|4.89|4.89|0.86|0.73|75.81|89.63|0.02|0.02|"
                                        "121.77|133.23|1.94|1.8|65.11|75.48|3019.9|3582.9|39|49.69|0|0|0|0|0.03|"
                                        "0.02|0.03|0.02"}));
    // For this bridge, the structure cs rows alternate Up and Down within each profile, with wSel
    // and [rlen chl] at 0.
    EXPECT_EQ(rows("SELECT struc, profNo, wSel, [rlen chl] FROM cs WHERE rs = 30700 AND struc <> ' ' ORDER BY rowid "
                   "LIMIT 4"),
              (std::vector<std::string>{"Bridge #1-Up|1|0|0", "Bridge #1-Dn|1|0|0", "Bridge #1-Up|2|0|0",
                                        "Bridge #1-Dn|2|0|0"}));
    // The bridge's upstream side stores two road rows, numbered 1 and 2.
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(ID), MAX(ID) FROM road WHERE rs = 30700 AND struc = 'Bridge-Up'"),
              (std::vector<std::string>{"2|1|2"}));

    // The culvert at 32070 (report lines 603-911): description and profile #50, whose weir values
    // stand one line higher in column 2 than their order in the newer layout.
    EXPECT_EQ(rows("SELECT Name, shape, rise, Span, chart, criteria, up_dist, Length, [n value], ent_loss_coeff, "
                   "ext_loss_coeff, Up_elev, up_cnt_sta, Dn_elev, dn_cnt_sta, up_cnt_sta_l, up_cnt_sta_r, "
                   "dn_cnt_sta_l, dn_cnt_sta_r, desc, Dist_up_xs, Width_deck_road, elev_Weir FROM culvert "
                   "WHERE rs = 32070 AND profNo = 2"),
              (std::vector<std::string>{"Culvert #1  |Circular|3|0|# 1 - Concrete Pipe Culvert|Highest U.S. EG|7|51|"
                                        "0.013|0.2|1|55.77|2374|55.67|2394|2374|2374|2394|2394|"
                                        "1-36\" RCP, L=51', 930' DS Peters Rd.|7|51|0"}));
    // Results of the same profile #50 block. [# barrel] 1, with [Q barrel] equal to [culv q] at
    // 49.19, shows a single barrel carrying the whole culvert flow.
    EXPECT_EQ(rows("SELECT [culv q], [# barrel], [Q barrel], [Eg us], [Ws us], [Delta eg], [Delta ws], [eg ic], "
                   "[eg oc], [culv ws in], [culv ws out], [Culv nml depth], [Culv crt depth], [Culv ful lngh], "
                   "[Culv Vel In], [Culv Vel Out], [culv inv el up], [culv inv el dn], [Culv Frctn Ls], "
                   "[Culv Ext Lss], [Culv Ent Lss], qWeir, WEIRSTAL, WEIRSTAR, [Weir Submerg], [Weir Max Depth], "
                   "[Weir Avg Depth], MinTopRd FROM culvert WHERE rs = 32070 AND profNo = 2"),
              (std::vector<std::string>{"49.19|1|49.19|61.82|61.81|1.17|1.18|59.62|61.82|58.77|58.67|0|2.28|51|6.96|"
                                        "6.96|55.77|55.67|0.28|0.74|0.15|3.81|3064.47|4214.46|0|0.11|0|61.72"}));

    // Two culverts at one station, the first with two barrels (report lines 9919-10150).
    EXPECT_EQ(rows("SELECT DISTINCT Name, rise, Up_elev, up_cnt_sta, up_cnt_sta_l, up_cnt_sta_r, dn_cnt_sta FROM culvert "
                   "WHERE up_cnt_sta BETWEEN 5800 AND 6000 ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #1  |3.5|43.77|5902|5895|5909|5902",
                                        "Culvert #2  |5|43.76|5902|5902|5902|5902"}));
    // All four profile rows of Culvert #1 are stored before those of Culvert #2, and each
    // culvert's rows run in profile order.
    EXPECT_EQ(rows("SELECT Name, profNo FROM culvert WHERE up_cnt_sta BETWEEN 5800 AND 6000 ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #1  |1", "Culvert #1  |2", "Culvert #1  |3", "Culvert #1  |4",
                                        "Culvert #2  |1", "Culvert #2  |2", "Culvert #2  |3", "Culvert #2  |4"}));
}

TEST_F(RealStructures, LakeHoustonBridgesWithPierData)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    ASSERT_NO_THROW(readWhole(path));
    // Four bridge rows in all. The first row's values below include cells filled to their full
    // width, and a conveyance printed as 16160640.0 comes back from the table as 1.616064E+07.
    EXPECT_EQ(count("bridge"), 4);
    // Report lines 1002-1022: wide values ("  220520.00", " 16160640.0") in their cells.
    EXPECT_EQ(rows("SELECT [bridge Name], profNo, egUS, wsUS, qTotal, qBridge, MinTopRd, minElPrs, brOpenArea, "
                   "flowarea_up, flowarea_dn, specifforce_up, specifforce_dn, convTotal_up, convtotal_dn, topwidth_up, "
                   "powertotal_dn, brSelMthd FROM bridge ORDER BY rowid LIMIT 1"),
              (std::vector<std::string>{"Bridge #1|1|49.9|49.61|220520|220520|62.09|60.32|64708.34|47872.61|47824.81|"
                                        "703953.1|702798.9|1.616064E+07|1.613046E+07|1835.09|0.96|Energy only"}));
    // The profile numbers run 1, 2 and then start again at 1, so each of the two bridges adds one
    // row per profile.
    EXPECT_EQ(rows("SELECT profNo FROM bridge ORDER BY rowid"), (std::vector<std::string>{"1", "2", "1", "2"}));
}

}  // namespace
}  // namespace hydrovet::extract::testing
