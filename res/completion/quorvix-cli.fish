# fish completion for quorvix-cli.
# Installed as /usr/share/fish/vendor_completions.d/quorvix-cli.fish.

function __quorvix_cli_diff
    contains -- --diff (commandline -opc)
end

function __quorvix_cli_history
    contains -- --history (commandline -opc)
end

function __quorvix_cli_languages
    set -l token (commandline -ct | string replace -r '^--languages=' '')
    set -l head (string match -r '^.*,' -- $token)
    for id in all none (quorvix-cli --list-languages 2>/dev/null | cut -f1)
        echo $head$id
    end
end

set -l count 'not __quorvix_cli_diff; and not __quorvix_cli_history'
set -l diff '__quorvix_cli_diff'
set -l history '__quorvix_cli_history'

complete -c quorvix-cli -f -n $count -a '(__fish_complete_path)'
complete -c quorvix-cli -f -n $diff -a '(__fish_complete_directories)'

# Both a count and a comparison.
complete -c quorvix-cli -l mode -x -a 'auto c pascal vbscript' -d 'Analysis-target mode'
complete -c quorvix-cli -l ext -x -d 'C-family extension list (c,cpp,h)'
complete -c quorvix-cli -l opext -x -d 'ObjectPascal extension list (pas,dpr)'
complete -c quorvix-cli -l encoding -x -a 'utf-8 cp932' -d 'Output encoding of table and csv'
complete -c quorvix-cli -l jobs -x -d 'Threads'
complete -c quorvix-cli -l languages -x -a '(__quorvix_cli_languages)' -d 'The other languages'
complete -c quorvix-cli -l c-escapes -d 'C-family literals with standard C escapes'
complete -c quorvix-cli -l exclude -x -d 'Leave out what a gitignore pattern matches'
complete -c quorvix-cli -l exclude-dir -x -a '(__fish_complete_directories)' -d 'Leave out folders of this name'
complete -c quorvix-cli -l gitignore -d 'Leave out what git ignores'
complete -c quorvix-cli -l no-saved-settings -d 'Ignore the settings the window saved'
complete -c quorvix-cli -s q -l quiet -d 'No per-file messages'
complete -c quorvix-cli -s h -l help -d 'Print the usage'
complete -c quorvix-cli -l diff -d 'Compare two versions of a source tree'
complete -c quorvix-cli -l history -d 'The totals at each commit of a git history'

complete -c quorvix-cli -l format -x -a 'table csv json md' -d 'Output format'
complete -c quorvix-cli -l summary -x -a 'syntax ext folder folder:' -d 'Also one line per group'
complete -c quorvix-cli -n 'not __quorvix_cli_history' -l no-rows -d 'Totals and summary only'

# A count.
complete -c quorvix-cli -n $count -l files-from -r -F -d 'Measure the paths listed in FILE'
complete -c quorvix-cli -n $count -s 0 -l null -d '--files-from paths end in NUL'
complete -c quorvix-cli -n "$count; or $diff" -l min-ratio -x -d 'Exit status 3 below this C/B percentage'
complete -c quorvix-cli -n "$count; or $diff" -l sort -x -a 'path A B C ratio_cb ratio_ca' -d 'Order the rows by a column'
complete -c quorvix-cli -n "$count; or $diff" -s r -l reverse -d 'With --sort: largest first'
complete -c quorvix-cli -n $count -l absolute-paths -d 'A walked folder\'s files as full paths'
complete -c quorvix-cli -n $count -s v -l verbose -d 'Name every skipped file of --files-from'
complete -c quorvix-cli -n $count -l save-list -r -F -d 'Also save the rows as a list file'
complete -c quorvix-cli -n $count -l read-list -r -F -d 'Print the rows of a saved list file'
complete -c quorvix-cli -n $count -l list-languages -d 'List the languages'
complete -c quorvix-cli -n "$count; or $diff" -l show-settings -d 'Print the lists and mode in force'
complete -c quorvix-cli -n $count -l version -d 'Print the version'

# A comparison.
complete -c quorvix-cli -n $diff -l no-renames -d 'A renamed file is one deleted and one added'
complete -c quorvix-cli -n $diff -l all -d 'Table and md: unchanged files too'
complete -c quorvix-cli -n $diff -l repo -x -a '(__fish_complete_directories)' -d 'The git repository of a git:REV side'
complete -c quorvix-cli -n $diff -l ignore-space -d 'Blanks inside a line do not count'
complete -c quorvix-cli -n $diff -l diff-algorithm -x -a 'myers patience minimal' -d 'Line alignment'

# A history.
complete -c quorvix-cli -n $history -l format -x -a 'table csv json md' -d 'Output format'
complete -c quorvix-cli -n $history -l repo -x -a '(__fish_complete_directories)' -d 'A folder in the git repository'
complete -c quorvix-cli -n $history -l tags -d 'Only the tagged commits'
complete -c quorvix-cli -n $history -l every -x -d 'Every Nth commit'
complete -c quorvix-cli -n $history -l by-month -d 'The last commit of each month'
complete -c quorvix-cli -n $history -l by-week -d 'The last commit of each week'
complete -c quorvix-cli -n $history -l since -x -d 'Only commits from DATE on'
complete -c quorvix-cli -n $history -l until -x -d 'Only commits up to DATE'
complete -c quorvix-cli -n $history -l cache -d 'Keep the counts of file contents in the cache folder'
complete -c quorvix-cli -n $history -l sort -x -a 'A B C ratio_cb ratio_ca' -d 'Order the points by their totals'
complete -c quorvix-cli -n $history -s r -l reverse -d 'With --sort: largest first; alone: newest first'
complete -c quorvix-cli -n $history -l min-ratio -x -d 'Exit status 3 when the newest point is below this C/B percentage'
complete -c quorvix-cli -n $history -l show-settings -d 'Print the lists and mode in force'
