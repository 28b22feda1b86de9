-- test: integer arithmetic
{3 * 7, 12 + 2 * 5, 10 - 4 - 3}
-- expect: {21, 22, 3}
-- source: LG Expressions; LG Operators Reference

-- test: integer results stay integers
{class of (3 + 4), class of (3 * 4), class of (3 - 4)}
-- expect: {integer, integer, integer}

-- test: real operands give reals
{2.5 + 1.5, 2.5 * 2.0, 0.5 - 1.5}
-- expect: {4.0, 5.0, -1.0}
-- source: LG real (+ - * give real when an operand is real)

-- test: division always gives a real
{7 / 2, 6 / 2, 7 ÷ 2, class of (6 / 2)}
-- expect: {3.5, 3.0, 3.5, real}
-- source: LG Table 9-1

-- test: div gives the integral part
{10 div 3, 4 div 5, 7.5 div 2, class of (7.5 div 2)}
-- expect: {3, 0, 3, integer}
-- source: LG Table 9-1; NEU div

-- test: div truncates toward zero
{-7 div 2, 7 div -2}
-- expect: {-3, -3}
-- source: LG Table 9-1 (integral part of the quotient)

-- test: mod gives the remainder
{10 mod 3, 7.5 mod 2}
-- expect: {1, 1.5}
-- source: LG Table 9-1; AppleScript in a Nutshell

-- test: mod with negative operands takes the sign of the dividend
{-7 mod 3, 7 mod -3}
-- expect: {-1, 1}
-- source: LG Table 9-1 (remainder of the integral division)

-- test: exponentiation gives a real
{2 ^ 10, 4 ^ 0.5, class of (2 ^ 2)}
-- expect: {1024.0, 2.0, real}
-- source: LG Table 9-1

-- test: a power is the nearest real to the exact value
{10 ^ 23 = 1.0E+23, (10 ^ 23) - 1.0E+23, 10 ^ 22 = 1.0E+22}
-- expect: {true, 0.0, true}
-- source: LG Table 9-1; IEEE 754 pow

-- test: powers past 2^53 round to the even neighbour
{3 ^ 34 = 16677181699666568, 3 ^ 34 - 16677181699666568, 17 ^ 13 = 9904578032905936}
-- expect: {true, 0.0, true}
-- source: LG Table 9-1; IEEE 754 pow

-- test: fractional and negative exponents
{2 ^ 0.5 = 1.4142135623730951, 10 ^ -5 = 1.0E-5, 2 ^ -1, 4 ^ -0.5, 10 ^ -2}
-- expect: {true, true, 0.5, 0.5, 0.01}
-- source: LG Table 9-1

-- test: whole powers are reals
{0 ^ 0, class of (0 ^ 0), (-2) ^ 3, class of (3 ^ 2), 2.5 ^ 2, 1 ^ 0.5}
-- expect: {1.0, real, -8.0, real, 6.25, 1.0}
-- source: LG Table 9-1 (^ result real)

-- test: zero to a negative power is too large
0 ^ -1
-- expect error -2702
-- source: LG Table 9-1; AppleScript error -2702

-- test: a negative base with a fractional exponent is no number
(-8) ^ (1 / 3)
-- expect error -2702
-- source: LG Table 9-1; AppleScript error -2702

-- test: integer overflow becomes a real
{536870911 + 1, class of (536870911 + 1), 536870911 * 2}
-- expect: {5.36870912E+8, real, 1.073741822E+9}
-- source: LG integer; NEU 13.5

-- test: the smallest integer is reachable only by computation
{-536870911 - 1, class of (-536870911 - 1)}
-- expect: {-536870912, integer}
-- source: LG integer (Note)

-- test: integer and real with the same value are equal
{1 = 1.0, 1.0 = 1, 2 ≠ 2.0, 3 < 3.5}
-- expect: {true, true, false, true}
-- source: LG equal, is not equal to

-- test: reals of ten thousand and more print in exponent form
{9999.0, 10000.0, 12345.678, 1000000 * 1000000}
-- expect: {9999.0, 1.0E+4, 1.2345678E+4, 1.0E+12}
-- source: LG real (Discussion)

-- test: small reals print in exponent form
{0.5, 0.0001, 0.00001}
-- expect: {0.5, 1.0E-4, 1.0E-5}
-- source: LG real (Discussion)

-- test: whole reals keep a decimal point
{100.0, -2.0, 0.5 + 0.5}
-- expect: {100.0, -2.0, 1.0}
-- source: LG real (1.0 examples); LG date (52.0)

-- test: pi in arithmetic
{pi * 7 * 7, pi * 3.5}
-- expect: {153.9380400259, 10.995574287564}
-- source: LG pi; LG Declaring Variables

-- test: text operands are coerced to numbers
{"3" + "4", "5" * 2}
-- expect: {7, 10}
-- source: NEU 15.1

-- test: round to nearest breaks ties to even
{round 1.5, round 0.5, round 2.5, round -2.5, round 75.5, round 74.5}
-- expect: {2, 0, 2, -2, 76, 74}
-- source: LG round (Discussion); MS

-- test: round without a tie
{round 3.67, round -3.67, round 75.6}
-- expect: {4, -4, 76}
-- source: LG round

-- test: rounding up
{round 3.67 rounding up, round -3.67 rounding up, round 3.0 rounding up}
-- expect: {4, -3, 3}
-- source: LG round; Scripting Additions Guide Round

-- test: rounding down
{round 1.1 rounding down, round -1.1 rounding down}
-- expect: {1, -2}
-- source: LG round

-- test: rounding toward zero
{round 3.67 rounding toward zero, round -3.67 rounding toward zero}
-- expect: {3, -3}
-- source: LG round; Scripting Additions Guide Round

-- test: rounding to nearest named explicitly
{round 3.67 rounding to nearest, round 2.5 rounding to nearest}
-- expect: {4, 2}
-- source: LG round

-- test: rounding as taught in school rounds halves away from zero
{round 0.5 rounding as taught in school, round 74.5 rounding as taught in school, round -2.5 rounding as taught in school}
-- expect: {1, 75, -3}
-- source: LG round (Discussion); MS

-- test: round gives an integer
{class of (round 2.7), round 5}
-- expect: {integer, 5}
-- source: LG round (Result)

-- test: round gives a real outside the integer range
round 1.0E+10
-- expect: 1.0E+10
-- source: LG round (Result)

-- test: rounding to a multiple
set x to 5.1234
set quantum to 0.01
(round x / quantum) * quantum
-- expect: 5.12
-- source: LG round

-- test: unary minus and plus
set x to 5
{-x, +x, 5 - -3}
-- expect: {-5, 5, 8}
-- source: LG Table 9-1

-- test: random number within integer limits
set r to random number from 1 to 10
class of r is integer and r ≥ 1 and r ≤ 10
-- expect: true
-- source: LG random number

-- test: random number without limits is a real between 0 and 1
set r to random number
class of r is real and r ≥ 0 and r ≤ 1
-- expect: true
-- source: LG random number
