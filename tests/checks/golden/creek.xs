                         HYDROVET Program, XS Check
                 Cross Section Location and Alignment Review


Project File:   <project>/creek.prj
Plan File:      <project>/creek.p01
Geometry File:  <project>/creek.g01
Flow File:      <project>/creek.f01
Report File:    <project>/creek.xs
Data File:      <project>/creek.rep
Selected profiles: PF 1;FW
Date: 1/4/2011
Time: 10:00:00 AM


SECNO    Len Lob   Len Chl   Len Rob   TopWdthAct     Q Total   Flow Code
---------------------------------------------------------------------------
Alder Creek,Upper
1200      110       100       95        306.45         1000     
1100      110       100       95        342.35         1000     
1050     Bridge #1-Up
1050     Bridge #1-Dn
1000      110       100       95        398.93         1000     
900       110       100       95        357.94         1000     
850      Culvert #1-Up
850      Culvert #1-Dn
800       110       100       95        366.49         1000     
700       0         0         0         339.56         1000     
Alder Creek,Lower
600       110       100       95        332.44         1300     
500       110       100       95        314.82         1300     
450      Inline Weir-Up
450      Inline Weir-Dn
400       110       100       95        292.22         1300     
300       110       100       95        380.35         1300     
250      Bridge #1-Up
250      Bridge #1-Dn
250      Culvert #1-Up
250      Culvert #1-Dn
200       110       100       95        305.89         1300     
100       0         0         0         326.13         1300     
---------------------------------------------------------------------------
B=blocked obstruction      XS SC 05
C=critial depth            XS SC 03
D=divided flow             XS SC 01
E=cross section extended   XS SC 02
K=known water-surface      XS SC 04



DISTANCE CHECK
----------------
XS JT 01 Junction option is used.
         For flood insurance study, this option should be used
         if the tributary and main stream can have coincident peaks,
         or it may be used for the stream without floodway. 
         It may also be used if the discharges at different time periods
         are known from the rainfall-runoff model.
         How to remove the junction is explained under Help.


SPACING CHECK
--------------


INEFFECTIVE FLOW CHECK
-----------------------

RS:      1000 
XS IF 01 Left Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      1000 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      500 
XS IF 01 Left Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      500 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.


DISCHARGE CHECK
----------------

XS DC 02 Constant dicharge used for the Alder Creek,Upper

XS DC 02 Constant dicharge used for the Alder Creek,Lower


LOCATION CHECK
---------------


BOUNDARY CONDITION CHECK
------------------------

XS BC 02 The name of the stream is Alder Creek,Lower
         Normal S = 0.002 is specified as the downstream boundary
         for profile PF 1

XS BC 02 The name of the stream is Alder Creek,Lower
         Normal S = 0.002 is specified as the downstream boundary
         for profile FW


LATERAL WEIRS CHECK
-----------------------

---END---
