on areaOfRectangleWithWidth:w height:h
    return w * h
end areaOfRectangleWithWidth:height:
set r1 to its areaOfRectangleWithWidth:3 height:4
tell it to areaOfRectangleWithWidth:5 height:6
set r2 to result
{r1, r2}
-- expect: {12, 30}
-- source: LG Handlers with Interleaved Parameters

