                           HYDROVET Program: MULTIPLE PROFILE Check

Project File:   <project>/creek.prj
Plan File:      <project>/creek.p01
Geometry File:  <project>/creek.g01
Flow File:      <project>/creek.f01
Report File:    <project>/creek.mp
Data File:      <project>/creek.rep
Selected profiles: #PF 1,#PF 2,#PF 3
Date: 1/4/2011
Time: 10:00:00 AM


River Station WSEL      Q Total   Top Wdth Act   Vel Head            Profile Number
-------------------------------------------------------------------------------------
Alder Creek,Upper
 1200          54.54     1000      306.45         .17                 1 
 1200          55.56     1800      352.58         .53                 2 
 1200          56.26     2600      383.96         .23                 3 
 1100          54.35     1000      342.35         .34                 1 
 1100          55.34     1800      387.26         .3                  2 
 1100          55.83     2600      409.21         .4                  3 
 1050    Bridge #1
 1000          54.7      1000      398.93         .57                 1 
 1000          55.94     1800      454.71         .58                 2 
 1000          56.5      2600      479.98         .54                 3 
 900           54.32     1000      357.94         .39                 1 
 900           55.25     1800      399.83         .16                 2 
 900           55.92     2600      429.8          .32                 3 
 850     Culvert #1
 800           54.35     1000      366.49         .41                 1 
 800           55.73     1800      428.57         .18                 2 
 800           56.18     2600      448.48         .16                 3 
 700           54.41     1000      339.56         .44                 1 
 700           55.33     1800      380.89         .42                 2 
 700           56.16     2600      418.19         .48                 3 
Alder Creek,Lower
 600           54.41     1300      332.44         .34                 1 
 600           55.46     2340      379.77         .45                 2 
 600           56.14     3380      410.29         .53                 3 
 500           54.14     1300      314.82         .18                 1 
 500           55.04     2340      355.12         .44                 2 
 500           55.92     3380      394.59         .17                 3 
 450     Inline Weir
 400           53.84     1300      292.22         .53                 1 
 400           54.96     2340      342.75         .33                 2 
 400           55.58     3380      370.48         .25                 3 
 300           53.98     1300      380.35         .2                  1 
 300           55.05     2340      428.5          .31                 2 
 300           55.82     3380      463.28         .22                 3 
 250     Bridge #1
 200           54.01     1300      305.89         .21                 1 
 200           55.16     2340      357.28         .54                 2 
 200           55.85     3380      388.33         .55                 3 
 100           53.97     1300      326.13         .2                  1 
 100           54.99     2340      372.2          .25                 2 
 100           55.74     3380      405.8          .59                 3 
-------------------------------------------------------------------------------------


Boundary Condition Check
-------------------------

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile PF 1

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile PF 2

MP SW 01  The name of the stream is Alder Creek,Lower
          (Normal S = 0.002) is specified as the downstream boundary
          for profile PF 3


Discharge Check
----------------


Water Surface Elevation Check
------------------------------


Topwidth Check
---------------


---END---
