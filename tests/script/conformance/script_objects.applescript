-- test: tell a script object to run a handler
script John
    property HowManyTimes : 0
    to sayHello to someone
        set HowManyTimes to HowManyTimes + 1
        return "Hello " & someone
    end sayHello
end script
tell John to sayHello to "Herb"
-- expect: "Hello Herb"
-- source: LG Defining Script Objects

-- test: possessive and of forms send a command to a script object
script John
    to sayHello to someone
        return "Hello " & someone
    end sayHello
end script
{John's sayHello to "Jake", sayHello of John to "Jill"}
-- expect: {"Hello Jake", "Hello Jill"}
-- source: LG Sending Commands to Script Objects

-- test: compound tell to a script object and its property
script John
    property HowManyTimes : 0
    to sayHello to someone
        set HowManyTimes to HowManyTimes + 1
        return "Hello " & someone
    end sayHello
end script
tell John
    sayHello to "Herb"
    sayHello to "Grace"
end tell
{HowManyTimes of John, John's HowManyTimes}
-- expect: {2, 2}
-- source: LG Sending Commands to Script Objects

-- test: setting a script object's property from outside
script Counter
    property total : 0
    on currentTotal()
        return total
    end currentTotal
end script
set total of Counter to 7
tell Counter to currentTotal()
-- expect: 7

-- test: script object definitions do not run their statements
script Loud
    error "the run handler ran" number 900
end script
"definition only"
-- expect: "definition only"
-- source: LG Script Objects (statements form the implicit run handler)

-- test: run command runs the implicit run handler
script Greeter
    property greeting : "hi"
    greeting & " there"
end script
run Greeter
-- expect: "hi there"
-- source: LG run command

-- test: tell a script object to run
script Greeter
    return "ran"
end script
tell Greeter to run
-- expect: "ran"
-- source: LG Sending Commands to Script Objects

-- test: implicit and explicit run handler in a script object
script Both
    set x to 1
    on run
        return 2
    end run
end script
-- expect compile error
-- source: LG Sending Commands to Script Objects

-- test: constructor handler makes independent instances
on makePoint(x, y)
    script thePoint
        property xCoordinate : x
        property yCoordinate : y
    end script
    return thePoint
end makePoint
set myPoint to makePoint(10, 20)
set myOtherPoint to makePoint(30, 50)
{xCoordinate of myPoint, yCoordinate of myPoint, xCoordinate of myOtherPoint}
-- expect: {10, 20, 30}
-- source: LG Initializing Script Objects

-- test: set shares a script object and copy duplicates it
script Tally
    property n : 0
    on bump()
        set n to n + 1
    end bump
end script
set shared to Tally
copy Tally to separate
tell shared to bump()
tell separate to bump()
tell separate to bump()
{n of Tally, n of shared, n of separate}
-- expect: {1, 1, 2}
-- source: LG script class (Commands Handled); LG Using the copy and set Commands

-- test: child inherits a handler that calls an overridden one
script Alex
    on sayHello()
        return "Hello, " & getName()
    end sayHello
    on getName()
        return "Alex"
    end getName
end script
script AlexJunior
    property parent : Alex
    on getName()
        return "Alex Jr"
    end getName
end script
{Alex's sayHello(), AlexJunior's sayHello(), Alex's getName(), AlexJunior's getName()}
-- expect: {"Hello, Alex", "Hello, Alex Jr", "Alex", "Alex Jr"}
-- source: LG Listing 4-1

-- test: a change in the parent shows in the child
script John
    property vegetable : "Spinach"
end script
script JohnSon
    property parent : John
end script
set vegetable of John to "Swiss chard"
vegetable of JohnSon
-- expect: "Swiss chard"
-- source: LG Some Examples of Inheritance

-- test: a child setting my inherited property changes the parent
script John
    property vegetable : "Spinach"
end script
script JohnSon
    property parent : John
    on changeVegetable()
        set my vegetable to "Zucchini"
    end changeVegetable
end script
tell JohnSon to changeVegetable()
vegetable of John
-- expect: "Zucchini"
-- source: LG Some Examples of Inheritance

-- test: an inherited property without my is a local variable
script John
    property vegetable : "Spinach"
end script
script JohnSon
    property parent : John
    on changeVegetable()
        set vegetable to "Zucchini"
    end changeVegetable
end script
tell JohnSon to changeVegetable()
vegetable of John
-- expect: "Spinach"
-- source: LG Some Examples of Inheritance

-- test: continue passes a command on to the parent
script Elizabeth
    property HowManyTimes : 0
    to sayHello to someone
        set HowManyTimes to HowManyTimes + 1
        return "Hello " & someone
    end sayHello
end script
script ChildOfElizabeth
    property parent : Elizabeth
    on sayHello to someone
        if my HowManyTimes > 3 then
            return "No, I'm tired of saying hello."
        else
            continue sayHello to someone
        end if
    end sayHello
end script
set replies to {}
repeat 5 times
    tell ChildOfElizabeth to sayHello to "Bob"
    set end of replies to result
end repeat
replies
-- expect: {"Hello Bob", "Hello Bob", "Hello Bob", "Hello Bob", "No, I'm tired of saying hello."}
-- source: LG Using the continue Statement in Script Objects

-- test: continue with a changed parameter
script Elizabeth
    to sayHello to someone
        return "Hello " & someone
    end sayHello
end script
script AnotherChildOfElizabeth
    property parent : Elizabeth
    on sayHello to someone
        if someone = "Bill" then
            continue sayHello to "William"
        else
            continue sayHello to someone
        end if
    end sayHello
end script
{AnotherChildOfElizabeth's sayHello to "Matt", AnotherChildOfElizabeth's sayHello to "Bill"}
-- expect: {"Hello Matt", "Hello William"}
-- source: LG Using the continue Statement in Script Objects

-- test: me in a continued parent handler is still the child
script Hugh
    on identify()
        me
    end identify
end script
script Andrea
    property parent : Hugh
    on identify()
        continue identify()
    end identify
end script
{Hugh's identify(), Andrea's identify()}
-- expect: {«script Hugh», «script Andrea»}
-- source: LG Using the continue Statement in Script Objects

-- test: a script object value shows its name
script Joe
    property theCount : 0
end script
set scriptObjectJoe to Joe
scriptObjectJoe
-- expect: «script Joe»
-- source: LG Double Angle Brackets

-- test: me and it at the top level
{me, it}
-- expect: {«script», «script»}
-- source: LG The it and me Keywords

-- test: it is the tell target while me stays the script
script Target
end script
tell Target
    set targetSeen to it
    set scriptSeen to me
end tell
{targetSeen, scriptSeen}
-- expect: {«script Target», «script»}
-- source: LG The it and me Keywords

-- test: class and name of a script object
script Henry
end script
{class of Henry, name of Henry}
-- expect: {script, "Henry"}
-- source: LG script class (name, AppleScript 2.3)

-- test: implicit locals of a script object and of its handler are separate
script Henry
    set currentCount to 10
    on increment()
        set currentCount to 5
    end increment
    return currentCount
end script
tell Henry to increment()
set fromHandler to result
set fromRun to run Henry
{fromHandler, fromRun}
-- expect: {5, 10}
-- source: LG Scope of Variables Declared in a Handler

-- test: global in a nested script object binds the top-level property
property currentCount : 0
script Paula
    property currentCount : 20
    script Joe
        global currentCount
        on increment()
            set currentCount to currentCount + 1
            return currentCount
        end increment
    end script
    tell Joe to increment()
end script
set firstRun to run Paula
set secondRun to run Paula
{firstRun, secondRun, currentCount, currentCount of Paula}
-- expect: {1, 2, 2, 20}
-- source: LG Scope of Properties and Variables Declared in a Script Object

-- test: the parent property names the parent
script Alex
end script
script AlexJunior
    property parent : Alex
end script
parent of AlexJunior
-- expect: «script Alex»
-- source: LG Inheritance in Script Objects

-- test: a script object without a parent property has the script as parent
property x : 5
script myScript
    property x : 10
    on both()
        return {x, my parent's x}
    end both
end script
myScript's both()
-- expect: {10, 5}
-- source: NEU 8 (The parent of a script object is the script as a whole)

-- test: a child's own property hides the parent's
script John
    property vegetable : "Spinach"
end script
script JohnSon
    property parent : John
    property vegetable : "Broccoli"
end script
set vegetable of JohnSon to "Kale"
{vegetable of JohnSon, vegetable of John}
-- expect: {"Kale", "Spinach"}
-- source: LG Inheritance in Script Objects

-- test: continue passes a command through each generation
script Grandparent
    on describe(s)
        return s & " (grandparent)"
    end describe
end script
script Parent2
    property parent : Grandparent
    on describe(s)
        continue describe(s & " (parent)")
    end describe
end script
script Child
    property parent : Parent2
    on describe(s)
        continue describe(s & " (child)")
    end describe
end script
Child's describe("x")
-- expect: "x (child) (parent) (grandparent)"
-- source: LG Using the continue Statement in Script Objects

-- test: a script object keeps its property values between runs
script Runner
    property runs : 0
    set runs to runs + 1
    return runs
end script
{run Runner, run Runner, runs of Runner}
-- expect: {1, 2, 2}
-- source: LG Script Objects (property values persist)

-- test: the script as a whole can inherit from a script object
script Base
    to twice(x)
        return x * 2
    end twice
end script
property parent : Base
twice(5)
-- expect: 10
-- source: LG Inheritance in Script Objects (parent of the top-level script)

-- test: a top-level property can name a script object defined after it
property parent : Base
property factor : 3
script Base
    to scaled(x)
        return x * factor
    end scaled
end script
scaled(5)
-- expect: 15
-- source: LG Inheritance in Script Objects (parent of the top-level script)

-- test: a script object whose property fails to initialise leaves its parent intact
property kept : {5}
on make()
    script Broken
        property share : 1 / 0
    end script
end make
try
    make()
end try
kept
-- expect: {5}
-- source: LG Script Objects (initializing script objects); LG try

-- test: run script runs a text as a script
run script "2 + 3"
-- expect: 5
-- source: LG run script

-- test: run script passes parameters to the run handler
run script "on run {a, b}
return a * b
end run" with parameters {6, 7}
-- expect: 42
-- source: LG run script

-- test: run script gives the run handler's parameter the whole list
run script "on run argv
return {class of argv, argv}
end run" with parameters {"one", 2}
-- expect: {list, {"one", 2}}
-- source: LG run script; LG run handlers (on run argv)

-- test: run script of a text that defines handlers
run script "on twice(x)
return x * 2
end twice
twice(21)"
-- expect: 42
-- source: LG run script

-- test: run script of a text with a syntax error fails with the syntax error
run script "1 +"
-- expect error -2741: Expected expression but found end of script.
-- source: LG run script; LG Table B-1

-- test: an error in the script that run script runs keeps its number
try
    run script "error \"boom\" number 42"
on error message number n
    {message, n}
end try
-- expect: {"boom", 42}
-- source: LG run script; LG error

-- test: the script that run script runs does not see the caller's variables
set x to 1
run script "x"
-- expect error -2753: The variable x is not defined.
-- source: LG run script (the text is compiled as a script of its own)

-- test: a text that runs itself overflows the stack
set selfRunning to "on run {t}
run script t with parameters {t}
end run"
run script selfRunning with parameters {selfRunning}
-- expect error -2706: Stack overflow.
-- source: LG Table B-1 (Stack overflow)
