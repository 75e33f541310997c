# Build script: turns the icon's text art into an SVG of one square per pixel, for the web
# page, which has no PNG writer at build time; crisp at any size.
#   cmake -DART=icon.txt -DOUT=keno.svg -P icon_svg.cmake
# The colours are the game's 16-colour palette (platform/palette.h).
set(palette 000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA
            555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF)
file(STRINGS ${ART} lines REGEX "^[0-9A-F]+$")
list(LENGTH lines height)
list(GET lines 0 first)
string(LENGTH "${first}" width)
set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ${width} ${height}\" shape-rendering=\"crispEdges\">\n")
set(y 0)
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(NOT length EQUAL width)
    message(FATAL_ERROR "the art's rows differ in length")
  endif()
  math(EXPR last "${width} - 1")
  foreach(x RANGE ${last})
    string(SUBSTRING "${line}" ${x} 1 digit)
    math(EXPR index "0x${digit}")
    list(GET palette ${index} colour)
    string(APPEND svg "<rect x=\"${x}\" y=\"${y}\" width=\"1\" height=\"1\" fill=\"#${colour}\"/>\n")
  endforeach()
  math(EXPR y "${y} + 1")
endforeach()
string(APPEND svg "</svg>\n")
file(WRITE ${OUT} "${svg}")
