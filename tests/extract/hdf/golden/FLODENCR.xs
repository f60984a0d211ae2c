                         HYDROVET Program, XS Check
                 Cross Section Location and Alignment Review


Project File:   <project>/FLODENCR.prj
Plan File:      <project>/flodencr.p01
Geometry File:  <project>/FLODENCR.G01
Flow File:      <project>/FLODENCR.F01
Report File:    <project>/FLODENCR.xs
Data File:      <project>/FLODENCR.p01.hdf
Selected profiles: PF#1;PF#2
Date: 1/4/2011
Time: 10:00:00 AM


SECNO    Len Lob   Len Chl   Len Rob   TopWdthAct     Q Total   Flow Code
---------------------------------------------------------------------------
Beaver Creek,Kentwood
5.99      440       600       400       1862.65        14000    
5.875*    440       600       400       1797.666       14000    
5.76      225       400       275       1765.609       14000    
5.685*    225       400       275       1873.68        14000    
5.61      320       613.3     253.3     1989.276       14000    
5.49*     430       476.7     626.7     1910.107       14000    
5.41      100       100       100       1847.055       14000    
5.39      593.3     777.7     853.3     1702.871       14000    
5.24*     546.7     555.3     546.7     1633.343       14000    
5.13      310       355       340       1430.016       14000    D
5.065*    310       355       340       1781.769       14000    
5         0         0         0         1925.364       14000    
---------------------------------------------------------------------------
B=blocked obstruction      XS SC 05
C=critial depth            XS SC 03
D=divided flow             XS SC 01
E=cross section extended   XS SC 02
K=known water-surface      XS SC 04



DISTANCE CHECK
----------------


SPACING CHECK
--------------

XS SP 02 This is an interpolated cross section.
         Interpolation of the cross sections should be performed only
         when all of the following conditions are met.
         Change in velocity head > 0.5
         Conveyance Ratio < 0.7 or Conveyance Ratio > 1.4
         Hydraulic Depth Ratio < 0.9 or Hydraulic Depth Ratio > 1.1
         Top Wdth Act Ratio < 0.5 or Top Wdth Act Ratio > 2.0
         Length Chnl Up / 500 > 1.1
         Please review the file with no interpolation and select the
         cross sections that meet the above criteria to consider
         interpolation.
         The following is the list of interpolated cross section:
              Beaver Creek,Kentwood
                    5.875 
                    5.685 
                    5.49 
                    5.24 
                    5.065 


INEFFECTIVE FLOW CHECK
-----------------------

RS:      5.99 
XS IF 01 Left Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      5.76 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      5.24 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      5.13 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      5.065 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.

RS:      5 
XS IF 01 Right Levee option is used at this river station
         Please investigate whether the QELP requirements
         for levees are met.


DISCHARGE CHECK
----------------

XS DC 02 Constant dicharge used for the Beaver Creek,Kentwood


LOCATION CHECK
---------------


BOUNDARY CONDITION CHECK
------------------------

XS BC 02 The name of the stream is Beaver Creek,Kentwood
         Known WS = 211.8 is specified as the downstream boundary
         for profile PF#1

XS BC 02 The name of the stream is Beaver Creek,Kentwood
         Known WS = 212.8 is specified as the downstream boundary
         for profile PF#2


LATERAL WEIRS CHECK
-----------------------

---END---
