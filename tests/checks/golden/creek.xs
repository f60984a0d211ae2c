                         HYDROVET Program, XS Check
                 Cross Section Location and Alignment Review


Project File:   <project>/creek.prj
Plan File:      <project>/creek.p01
Geometry File:  <project>/creek.g01
Flow File:      <project>/creek.f01
Report File:    <project>/creek.xs
Data File:      <project>/creek.rep
Selected profiles: 100yr;FW
Date: 1/4/2011
Time: 10:00:00 AM


SECNO    Len Lob   Len Chl   Len Rob   TopWdthAct     Q Total   Flow Code
---------------------------------------------------------------------------
Alder Creek,Upper
1600      110       100       95        303.22         2600     
1500      560       100       95        351.06         2600     
1400      110       100       95        542.25         2600     
1350     Bridge #1-Up
1350     Bridge #1-Dn
1300      110       100       95        542.61         2600     
1200      110       100       95        545.45         2600     
1100      110       100       95        615.92         2600     
1050     Culvert #1-Up
1050     Culvert #1-Dn
1000      110       100       95        617.33         2600     
900       0         0         0         426.74         2600     
Alder Creek,Lower
800       110       100       95        491.08         3380     
700       110       100       95        604.15         3380     
600       110       100       95        312.21         3380     
550      Inline Weir-Up
550      Inline Weir-Dn
500       110       100       95        319.29         3380     
400       110       100       95        683.94         3380     
300       110       100       95        506.99         3380     
250      Bridge #1-Up
250      Bridge #1-Dn
250      Culvert #1-Up
250      Culvert #1-Dn
200       110       100       95        519.95         3380     
100       0         0         0         296.62         3380     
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

RS:      1500 
XS DT 03 Left overbank distance is greater than the channel
         distance by more than five times. Left overbank
         distance may be in error.


SPACING CHECK
--------------


INEFFECTIVE FLOW CHECK
-----------------------

RS:      700 
XS IF 01 Left Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      700 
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
         for profile 100yr

XS BC 02 The name of the stream is Alder Creek,Lower
         Normal S = 0.002 is specified as the downstream boundary
         for profile FW


LATERAL WEIRS CHECK
-----------------------

---END---
