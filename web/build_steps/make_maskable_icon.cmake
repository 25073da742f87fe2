# cmake -DICON=estranzo.svg -DOUTPUT=maskable.svg -P make_maskable_icon.cmake
# The icon on a full-bleed field of its own blue, scaled so that all of it lies
# in the circle a launcher may cut a maskable icon to (40 % of the side around
# the centre): 20 units in 30.
cmake_minimum_required(VERSION 3.25)
file(READ ${ICON} icon)
string(REGEX REPLACE "<\\?xml[^>]*>" "" icon "${icon}")
string(REGEX MATCH "<svg[^>]*>" opening "${icon}")
string(REPLACE "${opening}" "<svg x=\"5\" y=\"5\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">" icon "${icon}")
file(WRITE ${OUTPUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 30 30\">
<rect width=\"30\" height=\"30\" fill=\"#0000aa\"/>
${icon}</svg>
")
