-- test: field access
set myRecord to {product:"pen", price:2.34}
{product of myRecord, price of myRecord, myRecord's product}
-- expect: {"pen", 2.34, "pen"}
-- source: LG record

-- test: set a field
set myRecord to {product:"pen", price:2.34}
set product of myRecord to "pencil"
myRecord
-- expect: {product:"pencil", price:2.34}
-- source: LG record (Examples)

-- test: a field may change class
set myRecord to {product:"pen", price:2.34}
set price of myRecord to "free"
price of myRecord
-- expect: "free"
-- source: LG record

-- test: label that is a term and label that is not
set car to {name:"Matt", mileage:"8000"}
{name of car, mileage of car, class of car}
-- expect: {"Matt", "8000", record}
-- source: LG record

-- test: a class field replaces the record's class
set myRecord to {class:integer, min:1, max:10}
class of myRecord
-- expect: integer
-- source: LG record (Properties)

-- test: length and count give the number of fields
{length of {name:"Chris", mileage:1957, city:"Kalamazoo"}, count {name:"Chris", mileage:1957, city:"Kalamazoo"}, count {name:"Robin", mileage:400}}
-- expect: {3, 3, 2}
-- source: LG record

-- test: expressions in a record are evaluated first
{name:"Steve", height:76 - 1.5, weight:150 + 20} = {name:"Steve", height:74.5, weight:170}
-- expect: true
-- source: LG record (Examples)

-- test: concatenation keeps the left value of a shared label
{name:"Matt", mileage:"8000"} & {name:"Steve", frameSize:58}
-- expect: {name:"Matt", mileage:"8000", frameSize:58}
-- source: LG & (concatenation)

-- test: equality ignores field order
{{name:"Matt", mileage:"8000"} = {mileage:"8000", name:"Matt"}, {name:"Matt", mileage:"8000"} = {name:"Matt", mileage:"9000"}, {name:"Matt"} = {name:"Matt", mileage:"8000"}}
-- expect: {true, false, false}
-- source: LG equal, is not equal to

-- test: containment of records
{{name:"Matt", mileage:"8000", description:"fast"} contains {description:"fast", name:"Matt"}, {name:"Matt", mileage:"8000"} contains {name:"Steve"}, {name:"Matt"} is contained by {name:"Matt", mileage:"8000"}}
-- expect: {true, false, true}
-- source: LG contains, is contained by

-- test: a record coerced to a list keeps its values
{firstName:"John", lastName:"Chapman"} as list
-- expect: {"John", "Chapman"}
-- source: LG record (Coercions Supported)

-- test: records nest
set screenInfo to {origin:{x:0.0, y:0.0}, extent:{width:1280.0, height:800.0}}
{x of origin of screenInfo, width of extent of screenInfo}
-- expect: {0.0, 1280.0}

-- test: label colliding with a term prints in bars
{origin:{x:0.0, y:0.0}, |size|:{width:1280.0, height:800.0}}
-- expect: {origin:{x:0.0, y:0.0}, |size|:{width:1280.0, height:800.0}}
-- source: ISS (pawelgrzybek/div#24)

-- test: records are not indexed by number
item 2 of {name:"Rollie", IQ:186, city:"Unknown"}
-- expect error -1728
-- source: LG record (Examples); ISS (div#24)

-- test: missing field
set myRecord to {product:"pen", price:2.34}
weight of myRecord
-- expect error -1728
-- source: LG Table B-1 (referenced object does not exist)

-- test: a command before a record literal in a list
{count {name:"Robin", mileage:400}, length of {a:1}}
-- expect: {2, 1}
-- source: LG record

-- test: multi-word property terms still label a record
set r to {text item delimiters:"-", date string:"today"}
{text item delimiters of r, date string of r, count r}
-- expect: {"-", "today", 2}
-- source: LG record

-- test: a label after a list item is no record
{count {name:"Robin"}, mileage:400}
-- expect compile error
-- source: LG record

-- test: a field labelled result
set r to {result:3}
set x to {result of r, r's result}
set result of r to 5
{x, result of r}
-- expect: {{3, 3}, 5}
-- source: LG record; LG result

-- test: result alone is still the result variable
set r to {result:3}
{result of r, class of result}
-- expect: {3, record}
-- source: LG result

-- test: a record without a result field
result of {a:1}
-- expect error -1728
-- source: LG record

-- test: a term reads the user field of its name
set r to {|name|:"Ann", |time|:9, age:3}
{name of r, r's time, |name| of r}
-- expect: {"Ann", 9, "Ann"}

-- test: a keyword field comes before the user field of its name
set r to {name:"keyword", |Name|:"user"}
{name of r, |name| of r, r = {name:"keyword", |name|:"user"}}
-- expect: {"keyword", "user", true}

-- test: a user field of a term comes before the record's own properties
{class of {|class|:"user"}, length of {|length|:7, a:1}, class of {a:1}, length of {a:1}}
-- expect: {"user", 7, record, 1}

-- test: setting a term changes the user field of its name
set r to {|name|:"Ann", age:3}
set name of r to "Bea"
r
-- expect: {|name|:"Bea", age:3}

-- test: a record pattern reads the user fields of its terms
set {name:n, age:a} to {|name|:"Ann", age:3}
{n, a}
-- expect: {"Ann", 3}

-- test: containment finds a term in the user field of its name
{{|name|:"Ann", age:3} contains {name:"Ann"}, {|name|:"Ann"} contains {name:"Bea"}, {name:"Ann"} is contained by {|name|:"Ann", age:3}}
-- expect: {true, false, true}

-- test: a barred label reads no keyword field
|name| of {name:"Ann"}
-- expect error -1728

-- test: a term and its barred label still make different records
{{name:"Ann"} = {|name|:"Ann"}, {|name|:"Ann"} contains {name:"Ann", age:3}}
-- expect: {false, false}
