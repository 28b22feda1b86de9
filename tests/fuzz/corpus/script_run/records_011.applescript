set screenInfo to {origin:{x:0.0, y:0.0}, extent:{width:1280.0, height:800.0}}
{x of origin of screenInfo, width of extent of screenInfo}
-- expect: {0.0, 1280.0}

