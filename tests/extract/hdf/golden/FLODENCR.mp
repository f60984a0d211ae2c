                           HYDROVET Program: MULTIPLE PROFILE Check

Project File:   <project>/FLODENCR.prj
Plan File:      <project>/flodencr.p01
Geometry File:  <project>/FLODENCR.G01
Flow File:      <project>/FLODENCR.F01
Report File:    <project>/FLODENCR.mp
Data File:      <project>/FLODENCR.p01.hdf
Selected profiles: #PF#1,#PF#2
Date: 1/4/2011
Time: 10:00:00 AM


River Station WSEL      Q Total   Top Wdth Act   Vel Head            Profile Number
-------------------------------------------------------------------------------------
Beaver Creek,Kentwood
 5.99          219.9986  14000     1862.65        .3024902            1 
 5.99          221.0327  14000     1025.417       .2856903            2 
 5.875         218.991   14000     1797.666       .277298             1 
 5.875         219.9953  14000     909.3903       .3978729            2 
 5.76          218.4613  14000     1765.609       .1464081            1 
 5.76          218.9547  14000     675.9085       .4701385            2 
 5.685         218.2319  14000     1873.68        .1140137            1 
 5.685         218.5581  14000     800.1849       .2929688            2 
 5.61          218.0956  14000     1989.276       .05274963           1 
 5.61          218.3551  14000     832.4452       .1256104            2 
 5.49          217.9087  14000     1910.107       .07357788           1 
 5.49          218.0095  14000     888.8108       .1743317            2 
 5.41          217.4371  14000     1847.055       .2398071            1 
 5.41          217.3527  14000     978.5524       .3617859            2 
 5.39          215.6156  14000     1702.871       .4212341            1 
 5.39          216.2941  14000     978.5524       .4434662            2 
 5.24          214.6364  14000     1633.343       .137146             1 
 5.24          215.6277  14000     981.7521       .1084747            2 
 5.13          213.333   14000     1430.016       .4294281            1 
 5.13          214.3342  14000     515.1132       .6028137            2 
 5.065         212.5445  14000     1781.769       .3380432            1 
 5.065         213.544   14000     642.15         .4821777            2 
 5             211.8     14000     1925.364       .2488098            1 
 5             212.8     14000     912.5653       .3754578            2 
-------------------------------------------------------------------------------------


Boundary Condition Check
-------------------------

MP SW 01  The name of the stream is Beaver Creek,Kentwood
          (Known WS = 211.8) is specified as the downstream boundary
          for profile PF#1

MP SW 01  The name of the stream is Beaver Creek,Kentwood
          (Known WS = 212.8) is specified as the downstream boundary
          for profile PF#2


Discharge Check
----------------


Water Surface Elevation Check
------------------------------

RS:       5.41 
MP WS 01  WSEL of 217.4371 for profile number 1 is greater than the
          WSEL of 217.3527 for profile number 2


Topwidth Check
---------------


---END---
