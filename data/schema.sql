-- Tables of the HYDROVET check database (check.mdb).
--
-- 24 tables, in the order in which the start-up check names them: 21 working tables that
-- every extraction empties and fills again, and the three reference tables pipearch,
-- culvertlosscoef and culvertnvalue, whose rows are loaded by the build from
-- reference/*.csv and are never emptied.
--
-- Every table and field name is written in double quotes exactly as the program's
-- statements name it; names are matched without regard to case.
-- Types: text -> TEXT COLLATE HVTEXT (our own collation, registered on every connection,
-- which compares without regard to case or trailing blanks); integer, long and yes/no
-- (-1 / 0) -> INTEGER; single and double -> REAL. The comment after each column names
-- the value type the program reads and writes there.
-- Defaults: the numeric fields of bridge, culvert, inline and multiopen start as 0, and
-- so do the three group counts of tmp and grroad."Selected"; every other field starts
-- as NULL (the section numbers and oddEven of tmp must stay NULL where no structure
-- sets them).
-- There are no keys or constraints: rows are read back in rowid order, which is the order
-- in which they were inserted. The indexes at the end (location keys and the structure
-- stations of tmp and nt) only speed up lookups; they change no result and no order.

CREATE TABLE "bankstatb" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "sta lob" REAL, -- double
    "sta rob" REAL, -- double
    "center station" REAL, -- single
    "rlen lob" REAL, -- single
    "rlen chl" REAL, -- single
    "rlen rob" REAL, -- single
    "cntr" REAL, -- single
    "exp" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "chlLength2" REAL, -- double
    "slopeL" INTEGER, -- integer
    "slopeR" INTEGER  -- integer
);

CREATE TABLE "bridge" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL DEFAULT 0, -- single
    "desc" TEXT COLLATE HVTEXT, -- text
    "Dist_up_xs" REAL DEFAULT 0, -- single
    "Width_deck_road" REAL DEFAULT 0, -- single
    "Coeff_weir" REAL DEFAULT 0, -- single
    "Skew" REAL DEFAULT 0, -- single
    "Slope_up_emb" REAL DEFAULT 0, -- single
    "Slope_dn_emb" REAL DEFAULT 0, -- single
    "MaxSubmerg_weir" REAL DEFAULT 0, -- single
    "elev_Weir" REAL DEFAULT 0, -- single
    "EngHead_spillway" REAL DEFAULT 0, -- single
    "Height_spillway" REAL DEFAULT 0, -- single
    "Shape_weir_crest" TEXT COLLATE HVTEXT, -- text
    "Cd" REAL DEFAULT 0, -- single
    "kVal" REAL DEFAULT 0, -- single
    "Lowflow method" TEXT COLLATE HVTEXT, -- text
    "Highflow method" TEXT COLLATE HVTEXT, -- text
    "inlet cd" REAL DEFAULT 0, -- single
    "outlet cd" REAL DEFAULT 0, -- single
    "friction component" TEXT COLLATE HVTEXT, -- text
    "weight component" TEXT COLLATE HVTEXT, -- text
    "critical depth" TEXT COLLATE HVTEXT, -- text
    "inside" TEXT COLLATE HVTEXT, -- text
    "upstream elev" TEXT COLLATE HVTEXT, -- text
    "bridge Name" TEXT COLLATE HVTEXT, -- text
    "egUS" REAL DEFAULT 0, -- single
    "wsUS" REAL DEFAULT 0, -- single
    "qTotal" REAL DEFAULT 0, -- single
    "qBridge" REAL DEFAULT 0, -- single
    "qWeir" REAL DEFAULT 0, -- single
    "WEIRSTAL" REAL DEFAULT 0, -- single
    "WEIRSTAR" REAL DEFAULT 0, -- single
    "weirSubmerg" REAL DEFAULT 0, -- single
    "weirMaxdepth" REAL DEFAULT 0, -- single
    "MinTopRd" REAL DEFAULT 0, -- single
    "minElPrs" REAL DEFAULT 0, -- single
    "deltaEG" REAL DEFAULT 0, -- single
    "deltaWS" REAL DEFAULT 0, -- single
    "brOpenArea" REAL DEFAULT 0, -- single
    "brOpenVel" REAL DEFAULT 0, -- single
    "CoefQ" REAL DEFAULT 0, -- single
    "brSelMthd" TEXT COLLATE HVTEXT, -- text
    "egelev_up" REAL DEFAULT 0, -- single
    "egelev_dn" REAL DEFAULT 0, -- single
    "wselev_up" REAL DEFAULT 0, -- single
    "wselev_dn" REAL DEFAULT 0, -- single
    "Critws_up" REAL DEFAULT 0, -- single
    "Critws_dn" REAL DEFAULT 0, -- single
    "maxchldpth_up" REAL DEFAULT 0, -- single
    "maxchldpth_dn" REAL DEFAULT 0, -- single
    "veltotal_up" REAL DEFAULT 0, -- single
    "veltotal_dn" REAL DEFAULT 0, -- single
    "flowarea_up" REAL DEFAULT 0, -- single
    "flowarea_dn" REAL DEFAULT 0, -- single
    "froudechl_up" REAL DEFAULT 0, -- single
    "froudechl_dn" REAL DEFAULT 0, -- single
    "specifforce_up" REAL DEFAULT 0, -- single
    "specifforce_dn" REAL DEFAULT 0, -- single
    "hydrdepth_up" REAL DEFAULT 0, -- single
    "hydrdepth_dn" REAL DEFAULT 0, -- single
    "wptotal_up" REAL DEFAULT 0, -- single
    "wptotal_dn" REAL DEFAULT 0, -- single
    "convTotal_up" REAL DEFAULT 0, -- single
    "convtotal_dn" REAL DEFAULT 0, -- single
    "topwidth_up" REAL DEFAULT 0, -- single
    "topwidth_dn" REAL DEFAULT 0, -- single
    "frctnLoss_up" REAL DEFAULT 0, -- single
    "frctnLoss_dn" REAL DEFAULT 0, -- single
    "ceLoss_up" REAL DEFAULT 0, -- single
    "ceLoss_dn" REAL DEFAULT 0, -- single
    "shearTotal_up" REAL DEFAULT 0, -- single
    "shearTotal_dn" REAL DEFAULT 0, -- single
    "powertotal_up" REAL DEFAULT 0, -- single
    "powertotal_dn" REAL DEFAULT 0, -- single
    "profNo" INTEGER DEFAULT 0, -- integer
    "LAbutStU" REAL DEFAULT 0, -- single
    "LAbutElvU" REAL DEFAULT 0, -- single
    "RAbutStU" REAL DEFAULT 0, -- single
    "RAbutElvU" REAL DEFAULT 0, -- single
    "mxLoCdU" REAL DEFAULT 0, -- single
    "LmnTpRdU" REAL DEFAULT 0, -- single
    "RmnTpRdU" REAL DEFAULT 0, -- single
    "MnTpRdU" REAL DEFAULT 0, -- single
    "LAbutStD" REAL DEFAULT 0, -- single
    "LAbutElvD" REAL DEFAULT 0, -- single
    "RAbutStD" REAL DEFAULT 0, -- single
    "RAbutElvD" REAL DEFAULT 0, -- single
    "mxLoCdD" REAL DEFAULT 0, -- single
    "LmnTpRdD" REAL DEFAULT 0, -- single
    "RmnTpRdD" REAL DEFAULT 0, -- single
    "MnTpRdD" REAL DEFAULT 0, -- single
    "group_up" INTEGER DEFAULT 0, -- integer
    "add1" TEXT COLLATE HVTEXT, -- text
    "add2" TEXT COLLATE HVTEXT, -- text
    "add3" TEXT COLLATE HVTEXT, -- text
    "add4" TEXT COLLATE HVTEXT, -- text
    "mnTpRd" REAL DEFAULT 0, -- single
    "MxLoCd" REAL DEFAULT 0, -- single
    "LIfStaCompU" REAL DEFAULT 0, -- single
    "RIfStaCompU" REAL DEFAULT 0, -- single
    "LIfStaCompD" REAL DEFAULT 0, -- single
    "RIfStaCompD" REAL DEFAULT 0, -- single
    "newCd" REAL DEFAULT 0, -- single
    "newEgEl3" REAL DEFAULT 0, -- single
    "typeFlow" TEXT COLLATE HVTEXT, -- text
    "inEffStaL_Up" REAL DEFAULT 0, -- single
    "inEffStaR_Up" REAL DEFAULT 0, -- single
    "inEffStaL_Dn" REAL DEFAULT 0, -- single
    "inEffStaR_Dn" REAL DEFAULT 0  -- single
);

CREATE TABLE "hydrovet" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "Froude" REAL, -- single
    "topwdthAct" REAL, -- single
    "ConvRatio" REAL, -- single
    "ProfDeltaWs" REAL, -- single
    "LeftStaEff" REAL, -- single
    "encStaL" REAL, -- single
    "CenterStation" REAL, -- single
    "encStaR" REAL, -- single
    "RghtStaEff" REAL, -- single
    "minChEl" REAL, -- single
    "LeftStagn" REAL, -- single
    "RightStagn" REAL, -- single
    "profNo" INTEGER, -- integer
    "seq" INTEGER, -- long
    "multiopen" INTEGER, -- integer
    "culvGrpID" INTEGER, -- integer
    "centerSta" REAL  -- single
);

CREATE TABLE "cs" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "eg El" REAL, -- single
    "vel head" REAL, -- single
    "wSel" REAL, -- single
    "crit ws" REAL, -- single
    "q Total" REAL, -- single
    "q lob" REAL, -- single
    "q chl" REAL, -- single
    "q rob" REAL, -- single
    "topWid" REAL, -- single
    "Max chl dpth" REAL, -- single
    "hydro dpth lob" REAL, -- single
    "hydro dpth chl" REAL, -- single
    "hydro dpth rob" REAL, -- single
    "Conv total" REAL, -- single
    "min chl el" REAL, -- single
    "rlen lob" REAL, -- single
    "rlen chl" REAL, -- single
    "rlen rob" REAL, -- single
    "opt_Levee_L" TEXT COLLATE HVTEXT, -- text
    "elev_Levee_L" REAL, -- single
    "opt_Levee_R" TEXT COLLATE HVTEXT, -- text
    "elev_Levee_R" REAL, -- single
    "opt_Block" TEXT COLLATE HVTEXT, -- text
    "lidOption" INTEGER, -- integer
    "struc" TEXT COLLATE HVTEXT, -- text
    "gateName" TEXT COLLATE HVTEXT, -- text
    "profNo" INTEGER, -- integer
    "Order" INTEGER, -- integer
    "seq" INTEGER, -- long
    "cc" REAL, -- single
    "ce" REAL, -- single
    "dob_dc" REAL, -- single
    "fc2_fc1" REAL  -- single
);

CREATE TABLE "culvert" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL DEFAULT 0, -- single
    "desc" TEXT COLLATE HVTEXT, -- text
    "Dist_up_xs" REAL DEFAULT 0, -- single
    "Width_deck_road" REAL DEFAULT 0, -- single
    "Coeff_weir" REAL DEFAULT 0, -- single
    "Skew" REAL DEFAULT 0, -- single
    "Slope_up_emb" REAL DEFAULT 0, -- single
    "Slope_dn_emb" REAL DEFAULT 0, -- single
    "MaxSubmerg_weir" REAL DEFAULT 0, -- single
    "elev_Weir" REAL DEFAULT 0, -- single
    "EngHead_spillway" REAL DEFAULT 0, -- single
    "Height_spillway" REAL DEFAULT 0, -- single
    "Shape_weir_crest" TEXT COLLATE HVTEXT, -- text
    "Name" TEXT COLLATE HVTEXT, -- text
    "shape" TEXT COLLATE HVTEXT, -- text
    "rise" REAL DEFAULT 0, -- single
    "Span" REAL DEFAULT 0, -- single
    "chart" TEXT COLLATE HVTEXT, -- text
    "Scale" TEXT COLLATE HVTEXT, -- text
    "criteria" TEXT COLLATE HVTEXT, -- text
    "up_dist" REAL DEFAULT 0, -- single
    "Length" REAL DEFAULT 0, -- single
    "n value" REAL DEFAULT 0, -- single
    "ent_loss_coeff" REAL DEFAULT 0, -- single
    "ext_loss_coeff" REAL DEFAULT 0, -- single
    "Up_elev" REAL DEFAULT 0, -- single
    "up_cnt_sta" REAL DEFAULT 0, -- single
    "Dn_elev" REAL DEFAULT 0, -- single
    "dn_cnt_sta" REAL DEFAULT 0, -- single
    "up_cnt_sta_l" REAL DEFAULT 0, -- single
    "up_cnt_sta_r" REAL DEFAULT 0, -- single
    "dn_cnt_sta_l" REAL DEFAULT 0, -- single
    "dn_cnt_sta_r" REAL DEFAULT 0, -- single
    "culv q" REAL DEFAULT 0, -- single
    "# barrel" INTEGER DEFAULT 0, -- integer
    "Q barrel" REAL DEFAULT 0, -- single
    "Ws us" REAL DEFAULT 0, -- single
    "Eg us" REAL DEFAULT 0, -- single
    "Delta ws" REAL DEFAULT 0, -- single
    "Delta eg" REAL DEFAULT 0, -- single
    "eg ic" REAL DEFAULT 0, -- single
    "eg oc" REAL DEFAULT 0, -- single
    "culv ws in" REAL DEFAULT 0, -- single
    "culv ws out" REAL DEFAULT 0, -- single
    "Culv nml depth" REAL DEFAULT 0, -- single
    "Culv crt depth" REAL DEFAULT 0, -- single
    "Culv ful lngh" REAL DEFAULT 0, -- single
    "Culv Vel In" REAL DEFAULT 0, -- single
    "Culv Vel Out" REAL DEFAULT 0, -- single
    "culv inv el up" REAL DEFAULT 0, -- single
    "culv inv el dn" REAL DEFAULT 0, -- single
    "Culv Frctn Ls" REAL DEFAULT 0, -- single
    "Culv Ext Lss" REAL DEFAULT 0, -- single
    "Culv Ent Lss" REAL DEFAULT 0, -- single
    "qWeir" REAL DEFAULT 0, -- single
    "WEIRSTAL" REAL DEFAULT 0, -- single
    "WEIRSTAR" REAL DEFAULT 0, -- single
    "Weir Submerg" REAL DEFAULT 0, -- single
    "Weir Max Depth" REAL DEFAULT 0, -- single
    "Weir Avg Depth" REAL DEFAULT 0, -- single
    "MinTopRd" REAL DEFAULT 0, -- single
    "profNo" INTEGER DEFAULT 0, -- integer
    "DepthBlock" REAL DEFAULT 0, -- single
    "area" REAL DEFAULT 0, -- single
    "LAbutStU" REAL DEFAULT 0, -- single
    "RAbutStU" REAL DEFAULT 0, -- single
    "LAbutStD" REAL DEFAULT 0, -- single
    "RAbutStD" REAL DEFAULT 0, -- single
    "mxLoCdU" REAL DEFAULT 0, -- single
    "mxLoCdD" REAL DEFAULT 0, -- single
    "LmnTpRdU" REAL DEFAULT 0, -- single
    "RmnTpRdU" REAL DEFAULT 0, -- single
    "MnTpRdU" REAL DEFAULT 0, -- single
    "LmnTpRdD" REAL DEFAULT 0, -- single
    "RmnTpRdD" REAL DEFAULT 0, -- single
    "MnTpRdD" REAL DEFAULT 0, -- single
    "group_up" INTEGER DEFAULT 0, -- integer
    "group_dn" INTEGER DEFAULT 0, -- integer
    "LIfStaCompU" REAL DEFAULT 0, -- single
    "RIfStaCompU" REAL DEFAULT 0, -- single
    "LIfStaCompD" REAL DEFAULT 0, -- single
    "RIfStaCompD" REAL DEFAULT 0, -- single
    "mnTpRd" REAL DEFAULT 0, -- single
    "MxLoCd" REAL DEFAULT 0, -- single
    "centerline_up" REAL DEFAULT 0, -- single
    "centerline_dn" REAL DEFAULT 0, -- single
    "typeFlow" TEXT COLLATE HVTEXT, -- text
    "inEffStaL_Up" REAL DEFAULT 0, -- single
    "inEffStaR_Up" REAL DEFAULT 0, -- single
    "inEffStaL_Dn" REAL DEFAULT 0, -- single
    "inEffStaR_Dn" REAL DEFAULT 0, -- single
    "group" INTEGER DEFAULT 0  -- integer
);

CREATE TABLE "culvertlosscoef" (
    "chart" TEXT COLLATE HVTEXT, -- text
    "scale" TEXT COLLATE HVTEXT, -- text
    "loss coef" REAL, -- single
    "type" INTEGER  -- integer
);

CREATE TABLE "culvertnvalue" (
    "rise" REAL, -- single
    "n" TEXT COLLATE HVTEXT  -- text
);

CREATE TABLE "encr" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "method" INTEGER, -- integer
    "value1" REAL, -- single
    "value2" REAL, -- single
    "profNo" INTEGER  -- integer
);

CREATE TABLE "expcntr" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "cntr" REAL, -- single
    "exp" REAL  -- single
);

CREATE TABLE "fw" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "Rs" REAL, -- single
    "Struc" TEXT COLLATE HVTEXT, -- text
    "Surcharge" REAL, -- single
    "Topwidth" REAL, -- single
    "encStaL" REAL, -- single
    "encStaR" REAL, -- single
    "effStaL" REAL, -- single
    "effStaR" REAL, -- single
    "profno" INTEGER, -- integer
    "method" INTEGER, -- integer
    "stalob" REAL, -- single
    "starob" REAL, -- single
    "chl Length" REAL, -- single
    "Secno_1" INTEGER, -- integer
    "Secno_2" INTEGER, -- integer
    "wsel" REAL, -- single
    "Value1" REAL, -- single
    "Value2" REAL, -- single
    "QTotal" REAL, -- single
    "convTotal" REAL, -- single
    "seq" INTEGER, -- long
    "slopeL" REAL, -- single
    "slopeR" REAL, -- single
    "staLob_elv" REAL, -- single
    "staRob_elv" REAL, -- single
    "diff_eff" REAL, -- single
    "fwidth" REAL, -- single
    "chwid" REAL  -- single
);

CREATE TABLE "geometry" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "seqno" INTEGER, -- integer
    "inEffNum" INTEGER, -- integer
    "inEffOpt" INTEGER, -- integer
    "leveeOpt_L" INTEGER, -- integer
    "sta_L" REAL, -- single
    "elv_L" REAL, -- single
    "leveeOpt_R" INTEGER, -- integer
    "sta_R" REAL, -- single
    "elv_R" REAL, -- single
    "blockOpt" INTEGER  -- integer
);

CREATE TABLE "gr" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "station" REAL, -- single
    "elevation" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "ID" INTEGER, -- long
    "nextX" REAL, -- single
    "nextY" REAL  -- single
);

CREATE TABLE "grroad" (
    "River_id" TEXT COLLATE HVTEXT, -- text
    "Reach_id" TEXT COLLATE HVTEXT, -- text
    "RS" REAL, -- single
    "Struc" TEXT COLLATE HVTEXT, -- text
    "station" REAL, -- single
    "Elevation" REAL, -- single
    "Hi" REAL, -- single
    "Lo" REAL, -- single
    "gr_Id" INTEGER, -- integer
    "rd_id" INTEGER, -- integer
    "nextX_GR" REAL, -- single
    "nextElv" REAL, -- single
    "nextX_RD" REAL, -- single
    "nextHi" REAL, -- single
    "nextLo" REAL, -- single
    "Selected" INTEGER DEFAULT 0  -- integer
);

CREATE TABLE "ineff" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "sta left" REAL, -- single
    "sta right" REAL, -- single
    "elevation" REAL, -- single
    "Number" INTEGER  -- integer
);

CREATE TABLE "inline" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL DEFAULT 0, -- single
    "desc" TEXT COLLATE HVTEXT, -- text
    "Dist_up_xs" REAL DEFAULT 0, -- single
    "Width_deck_road" REAL DEFAULT 0, -- single
    "Coeff_weir" REAL DEFAULT 0, -- single
    "Skew" REAL DEFAULT 0, -- single
    "MaxSubmerg_weir" REAL DEFAULT 0, -- single
    "elev_Weir" REAL DEFAULT 0, -- single
    "Shape_weir_crest" TEXT COLLATE HVTEXT, -- text
    "gate name" TEXT COLLATE HVTEXT, -- text
    "WSelv" REAL DEFAULT 0, -- single
    "MinTopRd" REAL DEFAULT 0, -- single
    "egelv" REAL DEFAULT 0, -- single
    "wrtopwidth" REAL DEFAULT 0, -- single
    "qTotal" REAL DEFAULT 0, -- single
    "iwGateFlow" REAL DEFAULT 0, -- single
    "qWeir" REAL DEFAULT 0, -- single
    "gateQTotal" REAL DEFAULT 0, -- single
    "wrFlwArea" REAL DEFAULT 0, -- single
    "gateOpenHit" REAL DEFAULT 0, -- single
    "WEIRSTAL" REAL DEFAULT 0, -- single
    "gateOpen" REAL DEFAULT 0, -- single
    "WEIRSTAR" REAL DEFAULT 0, -- single
    "gateArea" REAL DEFAULT 0, -- single
    "weirMaxdepth" REAL DEFAULT 0, -- single
    "gateSubmerg" REAL DEFAULT 0, -- single
    "weirAvgDepth" REAL DEFAULT 0, -- single
    "gateInvert" REAL DEFAULT 0, -- single
    "weirSubmerg" REAL DEFAULT 0, -- single
    "profNo" INTEGER DEFAULT 0, -- integer
    "seq" INTEGER DEFAULT 0, -- long
    "Height" REAL DEFAULT 0, -- single
    "Width" REAL DEFAULT 0, -- single
    "invert" REAL DEFAULT 0, -- single
    "gateCoeff" REAL DEFAULT 0, -- single
    "gateType" TEXT COLLATE HVTEXT, -- text
    "TrunionExp" REAL DEFAULT 0, -- single
    "OpenExp" REAL DEFAULT 0, -- single
    "HeadExp" REAL DEFAULT 0, -- single
    "TrunionHeight" REAL DEFAULT 0, -- single
    "weirCoeff" REAL DEFAULT 0, -- single
    "WeirCrestShape" TEXT COLLATE HVTEXT, -- text
    "gateStaL" REAL DEFAULT 0, -- single
    "gateStaR" REAL DEFAULT 0, -- single
    "numgate" INTEGER DEFAULT 0, -- integer
    "LAbutStU" REAL DEFAULT 0, -- single
    "RAbutStU" REAL DEFAULT 0, -- single
    "LAbutStD" REAL DEFAULT 0, -- single
    "RAbutStD" REAL DEFAULT 0, -- single
    "mxLoCdU" REAL DEFAULT 0, -- single
    "mxLoCdD" REAL DEFAULT 0, -- single
    "LmnTpRdU" REAL DEFAULT 0, -- single
    "RmnTpRdU" REAL DEFAULT 0, -- single
    "MnTpRdU" REAL DEFAULT 0, -- single
    "LmnTpRdD" REAL DEFAULT 0, -- single
    "RmnTpRdD" REAL DEFAULT 0, -- single
    "MnTpRdD" REAL DEFAULT 0, -- single
    "minChlEl_Up" REAL DEFAULT 0, -- single
    "minChlEl_Dn" REAL DEFAULT 0, -- single
    "LIfStaCompU" REAL DEFAULT 0, -- single
    "RIfStaCompU" REAL DEFAULT 0, -- single
    "LIfStaCompD" REAL DEFAULT 0, -- single
    "RIfStaCompD" REAL DEFAULT 0, -- single
    "typeFlow" TEXT COLLATE HVTEXT, -- text
    "DistIwD" REAL DEFAULT 0, -- single
    "mnTpRd" REAL DEFAULT 0, -- single
    "MxLoCd" REAL DEFAULT 0, -- single
    "center station" REAL DEFAULT 0, -- single
    "inEffStaL_Up" REAL DEFAULT 0, -- single
    "inEffStaR_Up" REAL DEFAULT 0, -- single
    "inEffStaL_Dn" REAL DEFAULT 0, -- single
    "inEffStaR_Dn" REAL DEFAULT 0  -- single
);

CREATE TABLE "manntb" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "station" REAL, -- single
    "Manning" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "Order" INTEGER  -- integer
);

CREATE TABLE "multiopen" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL DEFAULT 0, -- single
    "openType" TEXT COLLATE HVTEXT, -- text
    "staleft-up" REAL DEFAULT 0, -- single
    "staright-up" REAL DEFAULT 0, -- single
    "staleft-dn" REAL DEFAULT 0, -- single
    "staright-dn" REAL DEFAULT 0, -- single
    "profNo" INTEGER DEFAULT 0, -- integer
    "LAbutStU" REAL DEFAULT 0, -- single
    "RAbutStU" REAL DEFAULT 0, -- single
    "LAbutElvU" REAL DEFAULT 0, -- single
    "RAbutElvU" REAL DEFAULT 0, -- single
    "mxLoCdU" REAL DEFAULT 0, -- single
    "LmnTpRdU" REAL DEFAULT 0, -- single
    "RmnTpRdU" REAL DEFAULT 0, -- single
    "MnTpRdU" REAL DEFAULT 0, -- single
    "LAbutStD" REAL DEFAULT 0, -- single
    "RAbutStD" REAL DEFAULT 0, -- single
    "LAbutElvD" REAL DEFAULT 0, -- single
    "RAbutElvD" REAL DEFAULT 0, -- single
    "mxLoCdD" REAL DEFAULT 0, -- single
    "LmnTpRdD" REAL DEFAULT 0, -- single
    "RmnTpRdD" REAL DEFAULT 0, -- single
    "MnTpRdD" REAL DEFAULT 0, -- single
    "group_up" INTEGER DEFAULT 0, -- integer
    "group_dn" INTEGER DEFAULT 0, -- integer
    "elev_Weir" REAL DEFAULT 0, -- single
    "qWeir" REAL DEFAULT 0, -- single
    "centerSta-up" REAL DEFAULT 0, -- single
    "centerSta-dn" REAL DEFAULT 0, -- single
    "minElv-Up" REAL DEFAULT 0, -- single
    "minElv-Dn" REAL DEFAULT 0, -- single
    "InEffStaL_Up" REAL DEFAULT 0, -- single
    "InEffStaR_Up" REAL DEFAULT 0, -- single
    "InEffStaL_Dn" REAL DEFAULT 0, -- single
    "InEffStaR_Dn" REAL DEFAULT 0, -- single
    "LIfStaCompU" REAL DEFAULT 0, -- single
    "RIfStaCompU" REAL DEFAULT 0, -- single
    "LIfStaCompD" REAL DEFAULT 0, -- single
    "RIfStaCompD" REAL DEFAULT 0  -- single
);

CREATE TABLE "multiprofile" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "Rs" REAL, -- single
    "Struc" TEXT COLLATE HVTEXT, -- text
    "wsel" REAL, -- single
    "qtotal" REAL, -- single
    "velHead" REAL, -- single
    "profno" INTEGER, -- integer
    "order" INTEGER, -- long
    "topwdthAct" REAL, -- single
    "secno_1" INTEGER, -- integer
    "secno_2" INTEGER, -- integer
    "newprofno" INTEGER  -- integer
);

CREATE TABLE "nt" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "nLob" REAL, -- single
    "nChl" REAL, -- single
    "nRob" REAL, -- single
    "cntr" REAL, -- single
    "exp" REAL, -- single
    "secno_1" INTEGER, -- integer
    "secno_2" INTEGER, -- integer
    "secnostruc1" REAL, -- single
    "secnostruc2" REAL, -- single
    "newCC" REAL, -- single
    "newCE" REAL, -- single
    "dob_dc" REAL, -- single
    "fc2_fc1" REAL  -- single
);

CREATE TABLE "nt1" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "Rs" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "mann" REAL, -- single
    "station" REAL, -- single
    "stalob" REAL, -- single
    "starob" REAL, -- single
    "exp" REAL, -- single
    "cntr" REAL, -- single
    "order" INTEGER  -- long
);

CREATE TABLE "pipearch" (
    "rise" REAL, -- single
    "area" REAL  -- single
);

CREATE TABLE "road" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "rs" REAL, -- single
    "struc" TEXT COLLATE HVTEXT, -- text
    "station" REAL, -- single
    "hi" REAL, -- single
    "Lo" REAL, -- single
    "ID" INTEGER, -- integer
    "nextX" REAL, -- single
    "nextHi" REAL, -- single
    "nextLo" REAL  -- single
);

CREATE TABLE "tmp" (
    "River_id" TEXT COLLATE HVTEXT, -- text
    "Reach_id" TEXT COLLATE HVTEXT, -- text
    "RS" REAL, -- single
    "Struc" TEXT COLLATE HVTEXT, -- text
    "Secno_1" INTEGER, -- integer
    "Secno_2" INTEGER, -- integer
    "Struc_1" TEXT COLLATE HVTEXT, -- text
    "struc_2" TEXT COLLATE HVTEXT, -- text
    "secnostruc1" REAL, -- single
    "secnostruc2" REAL, -- single
    "oddEven" INTEGER, -- integer
    "staL" REAL, -- single
    "staElvL" REAL, -- single
    "staR" REAL, -- single
    "staElvR" REAL, -- single
    "Group" INTEGER DEFAULT 0, -- integer
    "culvert_group" INTEGER DEFAULT 0, -- integer
    "bridge_group" INTEGER DEFAULT 0  -- integer
);

CREATE TABLE "xs" (
    "river_id" TEXT COLLATE HVTEXT, -- text
    "reach_id" TEXT COLLATE HVTEXT, -- text
    "Rs" REAL, -- single
    "Struc" TEXT COLLATE HVTEXT, -- text
    "rlenLob" REAL, -- single
    "rlenChl" REAL, -- single
    "rlenRob" REAL, -- single
    "velHead" REAL, -- single
    "maxChlDepth" REAL, -- single
    "critWs" REAL, -- single
    "qTotal" REAL, -- single
    "profno" INTEGER, -- integer
    "Secno_1" INTEGER, -- integer
    "Secno_2" INTEGER, -- integer
    "convRatio" REAL, -- single
    "topWidAct" REAL, -- single
    "effStaL" REAL, -- single
    "effStaR" REAL, -- single
    "wSel" REAL, -- single
    "effElevation" REAL, -- single
    "effNum" INTEGER, -- integer
    "sta_lst" REAL, -- single
    "sta_last" REAL, -- single
    "staElv_lst" REAL, -- single
    "staElv_last" REAL, -- single
    "qLob" REAL, -- single
    "qRob" REAL, -- single
    "qChl" REAL, -- single
    "order" INTEGER, -- long
    "seq" INTEGER, -- long
    "elev_levee_L" REAL, -- single
    "elev_levee_R" REAL, -- single
    "opt_levee_L" TEXT COLLATE HVTEXT, -- text
    "opt_levee_R" TEXT COLLATE HVTEXT, -- text
    "opt_block" TEXT COLLATE HVTEXT, -- text
    "Type" TEXT COLLATE HVTEXT  -- text
);

-- Lookups by location (river, reach, river station) run once per section or structure; these
-- indexes keep them from scanning whole tables. They use the columns' own text comparison, so
-- they never change which rows a statement finds or the order of a walk by rowid.
CREATE INDEX "bankstatb_location" ON "bankstatb" ("river_id", "reach_id", "rs");
CREATE INDEX "bridge_location" ON "bridge" ("river_id", "reach_id", "rs");
CREATE INDEX "hydrovet_location" ON "hydrovet" ("river_id", "reach_id", "rs");
CREATE INDEX "cs_location" ON "cs" ("river_id", "reach_id", "rs");
CREATE INDEX "culvert_location" ON "culvert" ("river_id", "reach_id", "rs");
CREATE INDEX "encr_location" ON "encr" ("river_id", "reach_id", "rs");
CREATE INDEX "expcntr_location" ON "expcntr" ("river_id", "reach_id", "rs");
CREATE INDEX "fw_location" ON "fw" ("river_id", "reach_id", "Rs");
CREATE INDEX "geometry_location" ON "geometry" ("river_id", "reach_id", "rs");
CREATE INDEX "gr_location" ON "gr" ("river_id", "reach_id", "rs");
CREATE INDEX "grroad_location" ON "grroad" ("River_id", "Reach_id", "RS");
CREATE INDEX "ineff_location" ON "ineff" ("river_id", "reach_id", "rs");
CREATE INDEX "inline_location" ON "inline" ("river_id", "reach_id", "rs");
CREATE INDEX "manntb_location" ON "manntb" ("river_id", "reach_id", "rs");
CREATE INDEX "multiopen_location" ON "multiopen" ("river_id", "reach_id", "rs");
CREATE INDEX "multiprofile_location" ON "multiprofile" ("river_id", "reach_id", "Rs");
CREATE INDEX "nt_location" ON "nt" ("river_id", "reach_id", "rs");
CREATE INDEX "nt1_location" ON "nt1" ("river_id", "reach_id", "Rs");
CREATE INDEX "road_location" ON "road" ("river_id", "reach_id", "rs");
CREATE INDEX "tmp_location" ON "tmp" ("River_id", "Reach_id", "RS");
-- The bounding sections of a structure are looked up by the structure's station.
CREATE INDEX "tmp_secnostruc1" ON "tmp" ("River_id", "Reach_id", "secnostruc1");
CREATE INDEX "tmp_secnostruc2" ON "tmp" ("River_id", "Reach_id", "secnostruc2");
CREATE INDEX "nt_secnostruc1" ON "nt" ("river_id", "reach_id", "secnostruc1");
CREATE INDEX "nt_secnostruc2" ON "nt" ("river_id", "reach_id", "secnostruc2");
CREATE INDEX "xs_location" ON "xs" ("river_id", "reach_id", "Rs");
