set car to {name:"Matt", mileage:"8000"}
{name of car, mileage of car, class of car}
-- expect: {"Matt", "8000", record}
-- source: LG record

