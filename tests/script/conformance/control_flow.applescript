-- test: one-line if
set ageOfCat to 3
set animal to "kitten"
if ageOfCat > 1 then set animal to "cat"
animal
-- expect: "cat"
-- source: LG if (simple)

-- test: one-line if with a false test
set animal to "kitten"
if 1 > 2 then set animal to "cat"
animal
-- expect: "kitten"

-- test: if with else if and else
on describe(currentTemp)
    if currentTemp < 60 then
        set response to "chilly"
    else if currentTemp > 80 then
        set response to "hot"
    else
        set response to "nice"
    end if
    return response
end describe
{describe(50), describe(90), describe(70)}
-- expect: {"chilly", "hot", "nice"}
-- source: LG if (compound)

-- test: first true test wins
set x to 10
if x > 1 then
    set winner to "first"
else if x > 5 then
    set winner to "second"
end if
winner
-- expect: "first"
-- source: LG if (Discussion)

-- test: then is optional in a compound if and end alone closes it
set x to 4
if x > 3
    set x to 0
end
x
-- expect: 0
-- source: LG if (syntax)

-- test: repeat forever until exit repeat
set n to 0
repeat
    set n to n + 1
    if n = 5 then exit repeat
end repeat
n
-- expect: 5
-- source: LG repeat (forever), exit

-- test: exit leaves only the innermost loop
set trace to {}
repeat with i from 1 to 3
    repeat
        set end of trace to i
        exit
    end repeat
end repeat
trace
-- expect: {1, 2, 3}
-- source: LG exit

-- test: exit outside a repeat loop
set n to 1
exit repeat
-- expect compile error
-- source: LG exit; LG Table B-3 (Exit statement was not in a repeat loop)

-- test: exit in a handler is outside the caller's loop
on stopLoop()
    exit repeat
end stopLoop
repeat
    stopLoop()
end repeat
-- expect compile error
-- source: LG exit

-- test: repeat a number of times
on raiseToTheNth(x, power)
    set returnVal to x
    repeat power - 1 times
        set returnVal to returnVal * x
    end repeat
    return returnVal
end raiseToTheNth
raiseToTheNth(2, 10)
-- expect: 1024
-- source: LG repeat (number) times

-- test: repeat times below one runs no pass
set n to 0
repeat 0 times
    set n to n + 1
end repeat
repeat -3 times
    set n to n + 1
end repeat
n
-- expect: 0
-- source: LG repeat (number) times

-- test: repeat count coerced to an integer
set n to 0
repeat "3" times
    set n to n + 1
end repeat
n
-- expect: 3
-- source: LG repeat (number) times

-- test: repeat while tests before each pass
set n to 0
repeat while n < 5
    set n to n + 2
end repeat
set m to 0
repeat while false
    set m to m + 1
end repeat
{n, m}
-- expect: {6, 0}
-- source: LG repeat while

-- test: repeat until tests before each pass
set n to 0
repeat until n ≥ 5
    set n to n + 2
end repeat
set m to 0
repeat until true
    set m to m + 1
end repeat
{n, m}
-- expect: {6, 0}
-- source: LG repeat until

-- test: repeat with from to
on factorial(x)
    set returnVal to 1
    repeat with n from 2 to x
        set returnVal to returnVal * n
    end repeat
    return returnVal
end factorial
factorial(5)
-- expect: 120
-- source: LG repeat with loopVariable (from startValue to stopValue)

-- test: repeat with a positive step
set seen to {}
repeat with i from 1 to 10 by 4
    set end of seen to i
end repeat
seen
-- expect: {1, 5, 9}

-- test: repeat with a negative step
set seen to {}
repeat with i from 10 to 1 by -3
    set end of seen to i
end repeat
seen
-- expect: {10, 7, 4, 1}

-- test: stop value below start value skips the body
set n to 0
repeat with i from 5 to 1
    set n to n + 1
end repeat
n
-- expect: 0
-- source: LG repeat with (from/to)

-- test: loop variable keeps its last value after the loop
repeat with i from 1 to 3
end repeat
i
-- expect: 3
-- source: LG repeat with (from/to), Discussion

-- test: loop variable after a loop with a negative step
repeat with i from 10 to 1 by -3
end repeat
i
-- expect: 1
-- source: LG repeat with (from/to), Discussion

-- test: changing the loop variable does not change the passes
set passes to 0
repeat with i from 1 to 3
    set passes to passes + 1
    set i to 10
end repeat
passes
-- expect: 3
-- source: LG repeat with (from/to), Discussion

-- test: bounds are evaluated once
set stopValue to 3
set passes to 0
repeat with i from 1 to stopValue
    set passes to passes + 1
    set stopValue to 10
end repeat
passes
-- expect: 3
-- source: LG repeat with (from/to), Discussion

-- test: bounds coerced to integers
set passes to 0
repeat with i from "2" to "4"
    set passes to passes + 1
end repeat
passes
-- expect: 3
-- source: LG repeat with (from/to), Placeholders

-- test: repeat with in list sums through references
set total to 0
repeat with i in {1, 2, 3, 4}
    set total to total + i
end repeat
total
-- expect: 10
-- source: LG repeat with loopVariable (in list)

-- test: contents of the loop reference
repeat with i in {1, 2, 3, 4}
    set listItem to contents of i
end repeat
listItem
-- expect: 4
-- source: LG repeat with loopVariable (in list)

-- test: loop variable after repeat in list is a reference
repeat with currentIncrement in {1, 2, 3, 4}
end repeat
currentIncrement
-- expect: item 4 of {1, 2, 3, 4}
-- source: LG repeat with loopVariable (in list), Discussion

-- test: setting the loop variable in the body
repeat with currentIncrement in {1, 2, 3, 4}
    set currentIncrement to 0
end repeat
currentIncrement
-- expect: 0
-- source: LG repeat with loopVariable (in list), Discussion

-- test: a loop reference kept in a variable stays the item it named
repeat with x in {"a", "b", "c"}
    if contents of x is "a" then set firstOne to x
end repeat
contents of firstOne
-- expect: "a"
-- source: LG repeat with loopVariable (in list), Discussion

-- test: comparing contents of the loop variable
set found to 0
repeat with currentWord in {"Where", "is", "the", "hammer?"}
    if (contents of currentWord) is equal to "the" then set found to found + 1
end repeat
found
-- expect: 1
-- source: LG repeat with loopVariable (in list)

-- test: repeat in a record loops over its values
set total to 0
repeat with v in {x:1, y:2}
    set total to total + v
end repeat
total
-- expect: 3
-- source: LG repeat with loopVariable (in list), Placeholders

-- test: repeat in an empty list runs no pass
set n to 0
repeat with v in {}
    set n to n + 1
end repeat
n
-- expect: 0

-- test: return inside a repeat leaves the handler
on firstBig(L)
    repeat with n in L
        if n > 10 then return contents of n
    end repeat
    return 0
end firstBig
{firstBig({3, 12, 40}), firstBig({1, 2})}
-- expect: {12, 0}
-- source: LG repeat (forever), return

-- test: error leaves a loop
set n to 0
try
    repeat
        set n to n + 1
        if n = 3 then error "done"
    end repeat
end try
n
-- expect: 3
-- source: LG repeat (forever)

-- test: exit repeat inside a try block leaves the loop
set n to 0
repeat with i from 1 to 10
    try
        if i = 4 then exit repeat
        set n to n + i
    end try
end repeat
n
-- expect: 6
-- source: LG exit, try

-- test: return inside a try block inside a loop leaves the handler
on firstSquareOver(limit)
    repeat with i from 1 to 100
        try
            if i * i > limit then return i
        end try
    end repeat
end firstSquareOver
firstSquareOver(50)
-- expect: 8
-- source: LG return, try

-- test: end repeat and end if spelled out
set n to 0
repeat 2 times
    if n < 5 then
        set n to n + 1
    end if
end repeat
n
-- expect: 2

-- test: tell statement with to
script Box
    property contentsValue : "hat"
end script
tell Box to get its contentsValue
-- expect: "hat"
-- source: LG tell (simple)
