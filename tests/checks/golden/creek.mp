                           HYDROVET Program: MULTIPLE PROFILE Check

Project File:   <project>/creek.prj
Plan File:      <project>/creek.p01
Geometry File:  <project>/creek.g01
Flow File:      <project>/creek.f01
Report File:    <project>/creek.mp
Selected profiles: #10yr,#50yr,#100yr
Date: 1/4/2011
Time: 10:00:00 AM


River Station WSEL      Q Total   Top Wdth Act   Vel Head            Profile Number
-------------------------------------------------------------------------------------
Alder Creek,Upper
 1600          54.65     1000      302.67         .4                  2 
 1600          55.81     1800      354.76         .2                  3 
 1600          56.5      2600      385.55         .17                 1 
 1500          54.44     1000      337.36         .25                 2 
 1500          55.38     1800      380.02         .32                 3 
 1500          56.3      2600      421.45         .28                 1 
 1400          55.03     1000      404.8          .43                 2 
 1400          56.05     1800      450.79         .41                 3 
 1400          56.65     2600      478.03         .43                 1 
 1350    Bridge #1
 1300          54.67     1000      391.11         .16                 2 
 1300          55.8      1800      441.79         .26                 3 
 1300          56.61     2600      478.22         .31                 1 
 1200          54.82     1000      378.66         .17                 2 
 1200          55.73     1800      419.28         .16                 3 
 1200          56.31     2600      445.59         .32                 1 
 1100          54.42     1000      330.98         .33                 2 
 1100          55.71     1800      389            .37                 3 
 1100          56.37     2600      418.66         .34                 1 
 1050    Culvert #1
 1000          54.53     1000      338.26         .35                 2 
 1000          55.67     1800      389.48         .4                  3 
 1000          56.35     2600      419.93         .28                 1 
 900           54.13     1000      305.21         .34                 2 
 900           55.47     1800      365.4          .16                 3 
 900           56.1      2600      393.92         .17                 1 
Alder Creek,Lower
 800           54.06     1300      292.85         .27                 2 
 800           55.13     2340      341.29         .22                 3 
 800           55.8      3380      371.32         .4                  1 
 700           54.14     1300      378.59         .26                 2 
 700           55.37     2340      434.08         .2                  3 
 700           55.93     3380      459.45         .18                 1 
 600           54.25     1300      307.37         .41                 2 
 600           55.4      2340      359.13         .42                 3 
 600           55.97     3380      384.99         .19                 1 
 550     Inline Weir
 500           54.16     1300      305.9          .22                 2 
 500           55.37     2340      360.22         .45                 3 
 500           56.01     3380      388.84         .18                 1 
 400           54.04     1300      398.99         .32                 2 
 400           55.33     2340      457.27         .35                 3 
 400           55.9      3380      482.57         .22                 1 
 300           53.95     1300      328.94         .31                 2 
 300           55.04     2340      377.86         .28                 3 
 300           55.67     3380      406.48         .19                 1 
 250     Bridge #1
 200           53.86     1300      326.97         .35                 2 
 200           54.73     2340      366.35         .15                 3 
 200           55.68     3380      409.03         .21                 1 
 100           55.44     1300      336.26         .39                 2 
 100           55.09     2340      320.51         .4                  3 
 100           55.74     3380      349.85         .42                 1 
-------------------------------------------------------------------------------------


Boundary Condition Check
-------------------------

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile 100yr

MP SW 01  The name of the stream is Alder Creek,Lower
          (Known WS = 55.44) is specified as the downstream boundary
          for profile 10yr

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile 50yr


Discharge Check
----------------


Water Surface Elevation Check
------------------------------

RS:       100 
MP WS 01  WSEL of 55.44 for profile number 2 is greater than the
          WSEL of 55.09 for profile number 3


Topwidth Check
---------------


---END---
