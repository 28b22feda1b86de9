error "boom" number 501
"not reached"
-- expect error 501: boom

