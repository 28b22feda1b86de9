to findNumbers of numberList above minLimit given rounding:roundBoolean
    set resultList to {}
    repeat with i from 1 to (count items of numberList)
        set x to item i of numberList
        if roundBoolean then
            copy (round x) to x
        end if
        if x > minLimit then
            set end of resultList to x
        end if
    end repeat
    return resultList
end findNumbers
set myList to {2, 5, 19.75, 99, 1}
{findNumbers of myList above 19 given rounding:true, findNumbers of myList above 19 given rounding:false}
-- expect: {{20, 99}, {19.75, 99}}
-- source: LG Handlers with Labeled Parameters

