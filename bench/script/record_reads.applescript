-- Read two fields of a small record 3 x 10^6 times.
set r to {alpha:1, beta:20, gamma:300, delta:4000}
set total to 0
repeat 3000000 times
	set total to total + (alpha of r) + (delta of r)
end repeat
total
