                           HYDROVET Program: MULTIPLE PROFILE Check

Project File:   <project>/creek.prj
Plan File:      <project>/creek.p01
Geometry File:  <project>/creek.g01
Flow File:      <project>/creek.f01
Report File:    <project>/creek.mp
Data File:      <project>/creek.rep
Selected profiles: #10yr,#50yr,#100yr
Date: 1/4/2011
Time: 10:00:00 AM


River Station WSEL      Q Total   Top Wdth Act   Vel Head            Profile Number
-------------------------------------------------------------------------------------
Alder Creek,Upper
 1600          54.63     1000      112.61         .4                  2 
 1600          55.79     1800      205.1          .2                  3 
 1600          56.48     2600      303.22         .17                 1 
 1500          54.38     1000      142.37         .25                 2 
 1500          55.32     1800      199.15         .32                 3 
 1500          56.24     2600      351.06         .28                 1 
 1400          54.96     1000      205.76         .43                 2 
 1400          55.98     1800      398.12         .41                 3 
 1400          56.58     2600      542.25         .43                 1 
 1350    Bridge #1
 1300          54.6      1000      196.14         .16                 2 
 1300          55.73     1800      347.25         .26                 3 
 1300          56.54     2600      542.61         .31                 1 
 1200          54.82     1000      244.1          .17                 2 
 1200          55.73     1800      435.63         .16                 3 
 1200          56.31     2600      545.45         .32                 1 
 1100          54.37     1000      229.13         .33                 2 
 1100          55.66     1800      480.87         .37                 3 
 1100          56.32     2600      615.92         .34                 1 
 1050    Culvert #1
 1000          54.48     1000      250.16         .35                 2 
 1000          55.62     1800      481.84         .4                  3 
 1000          56.3      2600      617.33         .28                 1 
 900           54.09     1000      122.23         .34                 2 
 900           55.43     1800      301.66         .16                 3 
 900           56.06     2600      426.74         .17                 1 
Alder Creek,Lower
 800           54.03     1300      115.2          .27                 2 
 800           55.1      2340      315.85         .22                 3 
 800           55.77     3380      491.08         .4                  1 
 700           54.14     1300      195.32         .26                 2 
 700           55.37     2340      445.52         .2                  3 
 700           55.93     3380      604.15         .18                 1 
 600           54.22     1300      123.91         .41                 2 
 600           55.37     2340      240.38         .42                 3 
 600           55.94     3380      312.21         .19                 1 
 550     Inline Weir
 500           54.13     1300      123.27         .22                 2 
 500           55.34     2340      256.31         .45                 3 
 500           55.98     3380      319.29         .18                 1 
 400           54.03     1300      220.79         .32                 2 
 400           55.32     2340      538.47         .35                 3 
 400           55.89     3380      683.94         .22                 1 
 300           53.89     1300      137.01         .31                 2 
 300           54.98     2340      346.18         .28                 3 
 300           55.61     3380      506.99         .19                 1 
 250     Bridge #1
 200           53.8      1300      136.09         .35                 2 
 200           54.67     2340      277.58         .15                 3 
 200           55.62     3380      519.95         .21                 1 
 100           55.43     1300      255.09         .39                 2 
 100           55.08     2340      230.13         .4                  3 
 100           55.73     3380      296.62         .42                 1 
-------------------------------------------------------------------------------------


Boundary Condition Check
-------------------------

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile 100yr

MP SW 01  The name of the stream is Alder Creek,Lower
          (Known WS = 55.43) is specified as the downstream boundary
          for profile 10yr

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile 50yr


Discharge Check
----------------


Water Surface Elevation Check
------------------------------

RS:       100 
MP WS 01  WSEL of 55.43 for profile number 2 is greater than the
          WSEL of 55.08 for profile number 3


Topwidth Check
---------------


---END---
