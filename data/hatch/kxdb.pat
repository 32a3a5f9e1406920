; Hatch patterns.
;
; A pattern begins with a header line: a star, the pattern's name, and after a
; comma what it shows. Each line after it, up to the next header, describes one
; family of parallel lines:
;
;   angle, x-origin, y-origin, delta-x, delta-y [, dash-1, ... dash-6]
;
; The angle is in degrees. The lines pass through the origin; from one line to
; the next, delta-y is the distance across the lines and delta-x the shift of
; the dashes along them. A positive dash is drawn, a negative one is a gap of
; its length, and 0 is a dot. Without dashes the lines are continuous. Lengths
; are in drawing units, before the hatch's scale.
;
; A semicolon begins a comment. A line holds at most 80 characters.

*LINES45, Diagonal lines, one eighth apart
45, 0,0, 0,0.125

*CROSS, Square grid of lines
0, 0,0, 0,0.125
90, 0,0, 0,0.125

*DIAMONDS, Diagonal grid
45, 0,0, 0,0.125
135, 0,0, 0,0.125

*BRICKS, Running bond brick courses
0, 0,0, 0,0.25
90, 0,0, 0.25,0.5, 0.25,-0.25

*DASHED, Rows of dashes
0, 0,0, 0.125,0.125, 0.25,-0.125

*DOTS, Staggered dots
0, 0,0, 0.0625,0.125, 0,-0.125

*CONCRETE, Broken diagonal strokes
50, 0,0, 0.1,0.2, 0.15,-0.1,0,-0.15
140, 0.05,0, 0.15,0.25, 0.1,-0.2,0,-0.1

*EARTH, Short strokes in alternate rows
0, 0,0, 0.25,0.25, 0.25,-0.25
0, 0,0.0625, 0.25,0.25, 0.25,-0.25
0, 0,0.125, 0.25,0.25, 0.25,-0.25
90, 0.28125,0.15625, 0.25,0.25, 0.25,-0.25
90, 0.34375,0.15625, 0.25,0.25, 0.25,-0.25
90, 0.40625,0.15625, 0.25,0.25, 0.25,-0.25

*STEEL, Pairs of diagonal lines
45, 0,0, 0,0.125
45, 0,0.0625, 0,0.125

*INSULATION, Zigzag
60, 0,0, 0.25,0.4330127, 0.25,-0.25
120, 0.125,0.2165064, 0.25,0.4330127, 0.25,-0.25

*TILES, Square tiles with joints
0, 0,0, 0,0.5
90, 0,0, 0,0.5
0, 0,0.03125, 0,0.5
90, 0.03125,0, 0,0.5

*WOOD, Grain of long and short strokes
0, 0,0, 0.375,0.0625, 0.75,-0.125,0.25,-0.125
