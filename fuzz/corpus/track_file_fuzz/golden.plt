Trovimapper Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved 3
0,3,255,Ridge— walk                        ,0,10,4,65280
2
 -33.500000, 151.250000,1,   1234,36351.5208333, 10-Jul-99, 12:30:00
  45.123457,  -7.500000,0,   -777,    0.0000000    
