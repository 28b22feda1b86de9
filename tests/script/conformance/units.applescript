-- test: a number coerced to a unit keeps its number
{2.2 as pounds, 2 as feet, -3 as degrees Celsius}
-- expect: {pounds 2.2, feet 2, degrees Celsius -3}
-- source: LG Unit Types (myValue: pounds 2.2)

-- test: the class of a measure is its unit
{class of (2 as feet), class of (1 as square yards), class of (1 as degrees Kelvin)}
-- expect: {feet, square yards, degrees Kelvin}
-- source: LG Unit Types; NEU Unit Conversions

-- test: a measure gives back its number
{(2 as feet) as number, (2 as feet) as real, (2.6 as feet) as integer, class of ((2 as feet) as number)}
-- expect: {2, 2.0, 3, integer}
-- source: LG Unit Types (theArea as real, as integer)

-- test: a measure as text is its number's text
{(2.2 as pounds) as text, (2 as feet) as string, "x" & (5.0E+6 as square meters)}
-- expect: {"2.2", "2", "x5.0E+6"}
-- source: LG Unit Types (myValue as string: "2.2")

-- test: a text that spells a number becomes a measure
{"2.2" as kilograms, {3} as grams}
-- expect: {kilograms 2.2, grams 3}
-- source: LG Unit Types ("2.2" as kilograms)

-- test: a text that is no number is no measure
"heavy" as kilograms
-- expect error -1700: Can’t make "heavy" into type kilograms.
-- source: LG Unit Types; LG Coercion

-- test: lengths convert by exact factors
{(5 as meters) as feet, ((12 as inches) as centimeters) as real, (1 as miles) as kilometers, (3 as feet) as yards as number, (1 as yards) as inches}
-- expect: {feet 16.404199475066, 30.48, kilometers 1.609344, 1.0, inches 36.0}
-- source: LG Unit Types; NEU Unit Conversions (feetToYards(3) -- 1.0)

-- test: British spellings name the same units
{class of (1 as metres), (100 as centimetres) as kilometres, (1 as litres) as liters}
-- expect: {meters, kilometers 0.001, liters 1}
-- source: LG Unit Types

-- test: areas convert by squared factors
{((pi * 7 * 7) as square yards) as square feet, (5.0 as square kilometers) as square meters, (1 as square miles) as square kilometers}
-- expect: {square feet 1385.4423602331, square meters 5.0E+6, square kilometers 2.589988110336}
-- source: LG Unit Types (circleArea as square feet); LG load script

-- test: cubic volumes convert by cubed factors
{(1 as cubic yards) as cubic feet, (1 as cubic inches) as cubic centimeters, (1 as cubic meters) as cubic centimeters}
-- expect: {cubic feet 27.0, cubic centimeters 16.387064, cubic centimeters 1.0E+6}
-- source: LG Unit Types

-- test: liquid volumes and weights
{(1 as gallons) as quarts, (1 as gallons) as liters, (1 as pounds) as ounces, (1 as pounds) as kilograms, (1500 as grams) as kilograms}
-- expect: {quarts 4.0, liters 3.785411784, ounces 16.0, kilograms 0.45359237, kilograms 1.5}
-- source: LG Unit Types

-- test: temperatures convert by their formulas
{(100 as degrees Celsius) as degrees Fahrenheit, (212 as degrees Fahrenheit) as degrees Celsius, (-40 as degrees Fahrenheit) as degrees Celsius, (0 as degrees Celsius) as degrees Kelvin, (300 as degrees Kelvin) as degrees Celsius, (32 as degrees Fahrenheit) as degrees Kelvin}
-- expect: {degrees Fahrenheit 212.0, degrees Celsius 100.0, degrees Celsius -40.0, degrees Kelvin 273.15, degrees Celsius 26.85, degrees Kelvin 273.15}
-- source: LG Unit Types

-- test: a unit name before a number writes a measure
{square kilometers 5.0, feet 2, degrees Celsius -3, class of (pounds 2.2), (square kilometers 5.0) as square meters}
-- expect: {square kilometers 5.0, feet 2, degrees Celsius -3, pounds, square meters 5.0E+6}
-- source: LG Unit Types (set theArea to square kilometers 5.0)

-- test: a unit name alone is its class
{feet, class of feet, degrees Fahrenheit}
-- expect: {feet, class, degrees Fahrenheit}
-- source: LG class

-- test: a measure as its own unit stays as it is
(2 as feet) as feet
-- expect: feet 2
-- source: LG as (coercion)

-- test: lengths do not become weights
(5 as meters) as pounds
-- expect error -1700: Can’t make meters 5 into type pounds.
-- source: LG Unit Types (cannot coerce to a unit of a different category)

-- test: areas do not become volumes
set theArea to square meters 5.0
theArea as cubic meters
-- expect error -1700: Can’t make square meters 5.0 into type cubic meters.
-- source: LG Unit Types (theArea as cubic meters -- error)

-- test: area to temperature fails
(5.0 as square meters) as degrees Celsius
-- expect error -1700: Can’t make square meters 5.0 into type degrees Celsius.
-- source: LG Unit Types (theArea as degrees Celsius -- error)

-- test: liquid and cubic volumes are different categories
(1 as liters) as cubic meters
-- expect error -1700
-- source: LG Unit Types (Table: liquid volume, cubic volume)

-- test: a boolean is no measure
true as feet
-- expect error -1700: Can’t make true into type feet.
-- source: LG Coercion

-- test: measures of one unit are equal when their numbers are
{(2 as feet) = (2 as feet), (2 as feet) = (2.0 as feet), (2 as feet) = (2 as yards), (2 as feet) = 2}
-- expect: {true, true, false, false}
-- source: LG equal

-- test: measures compare in the left operand's unit
{(2 as feet) < (1 as meters), (4 as feet) < (1 as meters), (3 as feet) > 2}
-- expect: {true, false, true}
-- source: LG Comparison operators (right operand coerced to the left's class)

-- test: measures of different categories do not compare
(2 as feet) < (1 as pounds)
-- expect error -1700
-- source: LG Comparison operators

-- test: a conversion too large for a real fails
(1.0E+308 as kilometers) as centimeters
-- expect error -2702
-- source: LG real (largest value)
