-- Make 10^6 short-lived containers in pairs: a list holding a record, read once and let go.
local total = 0
for i = 1, 1000000 do
  local pair = {i, {value = i}}
  total = total + pair[2].value
end
print(total)
