;; Navisaz's own hatch patterns, in the standard .pat format, for the drawing window's picture.
;; A pattern is a header "*NAME, description" and one line a family of parallel lines:
;;   angle, x-origin, y-origin, delta-x, delta-y [, dash, dash, ...]
;; angle in degrees; each next line of the family lies delta-x along and delta-y across; dashes
;; repeat along the lines: positive drawn, negative left out, 0 a dot.
*ANSI31, Lines at 45 degrees
45, 0,0, 0,3.175
*ANSI32, Pairs of lines at 45 degrees
45, 0,0, 0,9.525
45, 4.49,0, 0,9.525
*ANSI33, Lines at 45 degrees, every other one dashed
45, 0,0, 0,6.35
45, 4.49,0, 4.49,6.35, 3.175,-1.5875
*ANSI34, Bands of four lines at 45 degrees
45, 0,0, 0,19.05
45, 4.49,0, 0,19.05
45, 8.98,0, 0,19.05
45, 13.47,0, 0,19.05
*ANSI37, Crossed lines at 45 degrees
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*DOTS, Rows of dots
0, 0,0, 0.79375,1.5875, 0,-1.5875
*NET, Square grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*GRASS, Tufts of three blades
90, 0,0, 12.7,12.7, 3.175,-22.225
60, 0,0, 12.7,12.7, 3.175,-22.225
120, 0,0, 12.7,12.7, 3.175,-22.225
*SWAMP, Rows of short strokes with tufts
0, 0,0, 12.7,12.7, 6.35,-19.05
90, 3.175,0, 12.7,12.7, 2.54,-22.86
60, 3.175,0, 12.7,12.7, 2.0,-23.4
120, 3.175,0, 12.7,12.7, 2.0,-23.4
