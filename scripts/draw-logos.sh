#!/usr/bin/env bash
# Hoopforge: the script that draws the college badges
# Draws the college badges in schools/ with ImageMagick (the program's icon
# is scripts/draw-icons.sh's).
# Our own artwork: a shield with the college's short initials in its own pair
# of colours, drawn at 146 px so it stays sharp when shown at 73 px on a
# high-density screen. The results are committed; the build does not run this.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }

font=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
[ -f "$font" ] || { echo "needs fonts-liberation2" >&2; exit 1; }

# file, initials, field colour, trim colour
badges='
clemson CU #d35400 #3b1f5c
duke DU #0b3d91 #ffffff
florida_st FSU #7a1f2b #cfb53b
georgia_tech GT #b3a369 #1b2a41
maryland MD #c8102e #ffd200
nc_state NCS #cc0000 #f2f2f2
virginia UVA #1d2f5e #f37021
wake_forest WF #1a1a1a #b59a57
winthrop WIN #7a2531 #e8c84a
princeton PU #f58025 #111111
cornell COR #b31b1b #fafafa
george_washington GW #002855 #e8d4a2
la_salle LS #00325b #ffc72c
massachusetts MASS #7f1d2c #d9d9d9
rhode_island URI #3a7dc9 #ffffff
bowling_green BG #fe5000 #4f2c1d
miami_ohio MIA #b61e2e #f5f5f5
temple TU #9d2235 #e6e6e6
virginia_tech VT #6a2c3e #e5751f
toledo UT #15397f #ffd100
oral_roberts ORU #0b2345 #c5b358
delaware UD #00539f #ffd200
drexel DX #07294d #ffc600
hartford HFD #d50032 #f0f0f0
florida_am FAM #f47a20 #00573f
maine ME #003263 #b0d7ff
wisconsin WIS #c5050c #fdfdfd
northeastern NU #111111 #d41b2c
sw_missouri_st SMS #5e0009 #ececec
cincinnati UC #e00122 #1a1a1a
boston_college BC #8a100b #c8a45c
connecticut UC #0e1a3d #e4e4e4
georgetown GU #041e42 #8d817b
miami_florida UM #005030 #f47321
notre_dame ND #0c2340 #c99700
pittsburgh PITT #003594 #ffb81c
providence PC #1a1a1a #c0c0c0
rutgers RU #cc0033 #5f6a72
seton_hall SHU #004488 #c8c8c8
st_johns SJ #ba0c2f #ffffff
syracuse SU #f76900 #0a1c3d
villanova VU #00205b #13b5ea
west_virginia WVU #002855 #eaaa00
purdue PU #1c1c1c #cfb991
michigan_st MSU #18453b #ffffff
texas_el_paso UTEP #ff8200 #041e42
nc_charlotte UNCC #005035 #a49665
arizona UA #ab0520 #0c234b
oklahoma OU #841617 #fdf9d8
kansas KU #0051ba #e8000d
weber_st WSU #492365 #e0d6ec
kentucky UK #0033a0 #ffffff
utah UTAH #cc0000 #ededed
arkansas_st ASU #cc092f #222222
auburn AU #0c2340 #e87722
oklahoma_st OSU #ff7300 #1b1b1b
ucla UCLA #2d68c4 #f2a900
ohio_st OSU #bb0000 #b5b5b5
indiana IU #990000 #f2e9dc
louisville UL #ad0000 #101010
creighton CU #005ca9 #e6eef7
valparaiso VAL #613318 #ffcc00
missouri MIZ #f1b82d #111111
new_mexico UNM #ba0c2f #a7a8aa
iowa IOWA #ffcd00 #111111
arkansas UA #9d2235 #f4f4f4
florida UF #0021a5 #fa4616
penn_st PSU #041e42 #ffffff
gonzaga GU #041e42 #c8102e
stanford SU #8c1515 #f0ece2
texas TEX #bf5700 #ffffff
unlv UNLV #b10202 #8a8d8f
pacific UOP #f47920 #1c1c1c
old_dominion ODU #003057 #a1d2f1
tennessee UT #ff8200 #f5f5f5
washington UW #4b2e83 #b7a57a
navy NAVY #00205b #c5b783
army ARMY #1a1a1a #d4bf91
air_force AF #003087 #8a8d8f
nebraska NU #e41c38 #fdf2d9
pepperdine PEP #00205c #f26b1d
santa_clara SCU #862633 #f2e6c9
fresno_st FS #db0032 #002e6d
wyoming WYO #492f24 #ffc425
school HS #6b6b6b #ffffff
croatia CRO #d7141a #ffffff
usa JC #1f3a93 #d62d20
france FRA #0055a4 #ffffff
australia AUS #00843d #ffcd00
'

# A shield: straight top, sides that curve to a point at the bottom.
shield='path "M 13,10 L 133,10 L 133,70 Q 133,116 73,138 Q 13,116 13,70 Z"'
inner='path "M 21,18 L 125,18 L 125,69 Q 125,108 73,128 Q 21,108 21,69 Z"'

mkdir -p schools
count=0
while read -r file initials field trim; do
    [ -n "$file" ] || continue
    case ${#initials} in
        2) size=54 ;;
        3) size=42 ;;
        *) size=33 ;;
    esac
    convert -size 146x146 xc:white \
        -fill "$trim" -draw "$shield" \
        -fill "$field" -draw "$inner" \
        -font "$font" -pointsize "$size" -fill "$trim" -stroke "$trim" -strokewidth 1 \
        -gravity center -annotate +0-4 "$initials" \
        +dither -colors 64 "schools/$file.gif"
    count=$((count + 1))
done <<<"$badges"
echo "drew $count badges" >&2

