on SumIntegerList from itemList
    try
        set integerSum to 0
        if ((count items in itemList) is not equal to ¬
            (count integers in itemList)) then
            error number 750
        end if
        repeat with currentItem in itemList
            set integerSum to integerSum + currentItem
        end repeat
        return integerSum
    on error errStr number errorNumber
        if the errorNumber is equal to 750 then
            return integerSum
        else
            error errStr number errorNumber
        end if
    end try
end SumIntegerList
{SumIntegerList from {1, 3, 5}, SumIntegerList from {1, 3, 5, "A"}}
-- expect: {9, 0}
-- source: LG Working with Errors (dialog left out)

