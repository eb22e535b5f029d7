# fish completion for r5ctl: commands, options, lighting names, files.
set -l r5ctl_commands list info profile apply lighting macro export autoswitch help
complete -c r5ctl -f
complete -c r5ctl -l simulate -d 'a simulated keyboard of this command alone'
complete -c r5ctl -l simulate-shared -d 'the simulated keyboard shared with r5config'
complete -c r5ctl -l json -d 'list, info, profile: one JSON object'
complete -c r5ctl -s q -l quiet -d 'do not say what a command changed'
complete -c r5ctl -s h -l help -d 'show the help'
complete -c r5ctl -l version -d 'show the version'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a list -d 'list the keyboards found'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a info -d 'firmware, layout and keyboard mode'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a profile -d 'show or switch the profile'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a apply -d 'send a profile file'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a lighting -d 'set the lighting'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a macro -d 'download a macro into a slot'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a export -d 'read the current profile into a file'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a autoswitch -d 'switch the profile by the application in front'
complete -c r5ctl -n "not __fish_seen_subcommand_from $r5ctl_commands" -a help -d 'help on a command'
complete -c r5ctl -n "__fish_seen_subcommand_from help" -a "$r5ctl_commands"
complete -c r5ctl -n "__fish_seen_subcommand_from profile" -a "1 2 3 4 5 6 7 8 9 10"
complete -c r5ctl -n "__fish_seen_subcommand_from apply export macro" -F
complete -c r5ctl -n "__fish_seen_subcommand_from lighting" -a "static breathing wave induction-darken marquee ripple induction-brighten neon marquee-colorful raining marquee-circle spotlight user-define-1 user-define-2 user-define-3 user-define-4 user-define-5"
complete -c r5ctl -n "__fish_seen_subcommand_from lighting" -l speed -x -a "1 2 3 4 5 6 7" -d 'slider step, 7 the fastest'
complete -c r5ctl -n "__fish_seen_subcommand_from lighting" -l brightness -x -a "0 1 2 3 4 5 6 7" -d 'slider step'
complete -c r5ctl -n "__fish_seen_subcommand_from lighting" -l direction -x -a "right left"
complete -c r5ctl -n "__fish_seen_subcommand_from lighting" -l colour -x -a "red green yellow blue cyan magenta white loop"
complete -c r5ctl -n "__fish_seen_subcommand_from lighting" -l color -x -a "red green yellow blue cyan magenta white loop"
