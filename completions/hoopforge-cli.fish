# fish completion for hoopforge-cli

complete -c hoopforge-cli -f
complete -c hoopforge-cli -l count -x -d 'How many prospects to write (0 to 2147483647)'
complete -c hoopforge-cli -l seed -x -d 'Unsigned 64-bit seed: the same seed gives the same prospects'
complete -c hoopforge-cli -l start -x -d 'First prospect to write, counting from 0 (with --seed)'
complete -c hoopforge-cli -l no-header -d 'Leave out the CSV header row'
complete -c hoopforge-cli -l jobs -x -d 'How many workers make the prospects'
complete -c hoopforge-cli -l format -x -a 'csv\t"RFC 4180 with a header row" jsonl\t"One JSON object a line" json\t"One JSON array" bbgm\t"A Basketball GM draft class"' -d 'Output format'
complete -c hoopforge-cli -l output -r -F -d 'Write to FILE, complete or not at all'
complete -c hoopforge-cli -l season -x -d 'Draft year of the bbgm format (1900 to 2200)'
complete -c hoopforge-cli -s h -l help -d 'Show the options and exit'
complete -c hoopforge-cli -l version -d 'Show the version and exit'
