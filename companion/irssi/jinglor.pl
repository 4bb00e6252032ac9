# Jinglor 98 companion for irssi. irssi runs Perl, so this adapter runs the companion's Python
# core (../jinglor_companion, every rule lives there) as a child and trades lines with it over
# a pipe (see jinglor_companion/pipehost.py). Load it with
#   /script load /path/to/jinglor.pl   (or link it into ~/.irssi/scripts/autorun/)
use strict;
use warnings;
use Cwd qw(abs_path);
use File::Basename qw(dirname);
use POSIX ();
use Irssi;

our $VERSION = '1.0';
our %IRSSI = (
    authors     => 'Jinglor 98',
    name        => 'jinglor',
    description => 'Companion of the Jinglor 98 jukebox: announcements, requests, file trades',
    license     => 'GPL3',
);

my $here = dirname(abs_path(__FILE__));
Irssi::settings_add_str('jinglor', 'jinglor_server', '');
Irssi::settings_add_str('jinglor', 'jinglor_service', 'mIRC');
Irssi::settings_add_str('jinglor', 'jinglor_program', 'jinglor');
Irssi::settings_add_str('jinglor', 'jinglor_python', '/usr/bin/python3');
Irssi::settings_add_str('jinglor', 'jinglor_core_path', '');

my ($child, $to_child, $from_child, $input_tag, $buffer, $last_state);
my %awaited;
my %option_seen = (service => Irssi::settings_get_str('jinglor_service'),
                   program => Irssi::settings_get_str('jinglor_program'));

sub escape_field {
    my ($s) = @_;
    $s =~ s/\\/\\\\/g;
    $s =~ s/\t/\\t/g;
    $s =~ s/\r/\\r/g;
    $s =~ s/\n/\\n/g;
    return $s;
}

sub unescape_field {
    my ($s) = @_;
    my %map = ('\\' => '\\', t => "\t", r => "\r", n => "\n");
    $s =~ s/\\(.)/exists $map{$1} ? $map{$1} : $1/ge;
    return $s;
}

sub to_child {
    return unless $to_child;
    my $line = join("\t", map { escape_field(defined $_ ? $_ : '') } @_) . "\n";
    # A child that has gone leaves the pipe closed; irssi must not die of SIGPIPE for it.
    local $SIG{PIPE} = 'IGNORE';
    syswrite($to_child, $line);
}

sub core_folder {
    for my $dir (Irssi::settings_get_str('jinglor_core_path'), "$here/..", "$here/../..",
                 '/usr/local/share/jinglor/companion', '/usr/share/jinglor/companion') {
        return abs_path($dir) if $dir ne '' && -d "$dir/jinglor_companion";
    }
    return undef;
}

# The server the companion serves: the one named by jinglor_server, else the first connected.
sub served {
    my $wanted = lc Irssi::settings_get_str('jinglor_server');
    for my $server (Irssi::servers()) {
        next unless $server->{connected};
        next if $wanted ne '' && lc($server->{tag}) ne $wanted && lc($server->{chatnet} || '') ne $wanted;
        return $server;
    }
    return undef;
}

sub show {
    my ($window, $text) = @_;
    my $server = served();
    my $win;
    if ($window ne '' && $server) {
        my $item = $server->window_item_find($window);
        $win = $item->window() if $item;
    }
    $win ||= Irssi::active_win();
    $win->print($text, MSGLEVEL_CLIENTNOTICE);
}

sub send_state {
    my $server = served();
    my ($nick, $nicklen, @channels) = ('', '');
    if ($server) {
        $nick = $server->{nick};
        $nicklen = $server->isupport('NICKLEN') // '';
        @channels = map { $_->{name} } grep { $_->{joined} && scalar($_->nicks()) > 0 } $server->channels();
    }
    my $state = join("\t", $nick, $nicklen, join(',', @channels));
    return if defined $last_state && $state eq $last_state;
    $last_state = $state;
    to_child('state', $nick, $nicklen, join(',', @channels));
}

sub with_bool_setting {
    my ($name, $value, $code) = @_;
    my $saved = Irssi::settings_get_bool($name);
    Irssi::settings_set_bool($name, $value) if $saved != $value;
    $code->();
    Irssi::settings_set_bool($name, $saved) if $saved != $value;
}

sub from_child {
    my @f = map { unescape_field($_) } split(/\t/, $_[0], -1);
    my $kind = shift @f;
    my $server = served();
    if ($kind eq 'send' && $server) {
        # Straight to the server: the core's flood queue has paced it already.
        $server->send_raw_now($f[0]);
    } elsif ($kind eq 'dcc' && $server) {
        my ($nick, $path) = @f;
        return if $path =~ /"/;   # no quoting could keep such a name one argument
        # Offered under its own name, whatever the user's setting does to blanks.
        with_bool_setting('dcc_send_replace_space_with_underscore', 0,
                          sub { $server->command("DCC SEND $nick \"$path\"") });
    } elsif ($kind eq 'echo') {
        show($f[0], $f[1]);
    } elsif ($kind eq 'show') {
        Irssi::active_win()->print($f[0], MSGLEVEL_CLIENTNOTICE);
    } elsif ($kind eq 'store') {
        Irssi::settings_add_str('jinglor', "jinglor_var_$f[0]", '');
        Irssi::settings_set_str("jinglor_var_$f[0]", $f[1]);
    } elsif ($kind eq 'unstore') {
        Irssi::settings_add_str('jinglor', "jinglor_var_$f[0]", '');
        Irssi::settings_set_str("jinglor_var_$f[0]", '');
    } elsif ($kind eq 'expect') {
        %awaited = map { lc($_) => 1 } grep { $_ ne '' } split(/,/, $f[0] // '');
    } elsif ($kind eq 'vars') {
        for my $name (@f) {
            Irssi::settings_add_str('jinglor', "jinglor_var_$name", '');
            my $value = Irssi::settings_get_str("jinglor_var_$name");
            to_child('restore', $name, $value) if $value ne '';
        }
        $last_state = undef;
        send_state();
    }
}

sub child_readable {
    my $n = sysread($from_child, my $data, 65536);
    if (!$n) {
        stop_child();
        Irssi::print('jinglor: the companion core ended', MSGLEVEL_CLIENTERROR);
        return;
    }
    $buffer .= $data;
    while ($buffer =~ s/^([^\n]*)\n//) {
        from_child($1);
    }
}

sub start_child {
    my $core = core_folder();
    unless ($core) {
        Irssi::print('jinglor: cannot find jinglor_companion (set jinglor_core_path)', MSGLEVEL_CLIENTERROR);
        return;
    }
    pipe(my $child_in, my $parent_out) or return;
    pipe(my $parent_in, my $child_out) or return;
    my $pid = fork();
    return unless defined $pid;
    if ($pid == 0) {
        close $parent_out;
        close $parent_in;
        POSIX::dup2(fileno($child_in), 0);
        POSIX::dup2(fileno($child_out), 1);
        $ENV{PYTHONPATH} = $core . (defined $ENV{PYTHONPATH} ? ":$ENV{PYTHONPATH}" : '');
        $ENV{PYTHONDONTWRITEBYTECODE} = '1';
        # The argument vector goes straight to exec: no shell reads the service or program names.
        exec { Irssi::settings_get_str('jinglor_python') } 'python3', '-m', 'jinglor_companion.pipehost',
            Irssi::settings_get_str('jinglor_service'), Irssi::settings_get_str('jinglor_program');
        POSIX::_exit(127);
    }
    close $child_in;
    close $child_out;
    $child = $pid;
    $to_child = $parent_out;
    $from_child = $parent_in;
    $buffer = '';
    $last_state = undef;
    Irssi::pidwait_add($pid);
    $input_tag = Irssi::input_add(fileno($from_child), Irssi::INPUT_READ, \&child_readable, undef);
}

sub stop_child {
    Irssi::input_remove($input_tag) if defined $input_tag;
    $input_tag = undef;
    close $to_child if $to_child;     # the core ends at the end of its input
    close $from_child if $from_child;
    ($to_child, $from_child, $child) = (undef, undef, undef);
}

# Every line from the server, before irssi's own handling (which answers CTCPs itself).
sub server_incoming {
    my ($server, $line) = @_;
    my $mine = served();
    return unless $mine && $server->{tag} eq $mine->{tag};
    return unless $line =~ /^(?:\@\S+ )?:([^!\s]+)!?(\S*) (PRIVMSG|NOTICE) (\S+) :?(.*)$/i;
    my ($nick, $host, $command, $target, $text) = ($1, $2, uc $3, $4, $5);
    my $level = $text =~ /^\x01/ ? MSGLEVEL_CTCPS
              : $command eq 'NOTICE' ? MSGLEVEL_NOTICES
              : $target =~ /^[#&+!]/ ? MSGLEVEL_PUBLIC : MSGLEVEL_MSGS;
    my $channel = $target =~ /^[#&+!]/ ? $target : undef;
    # Users on irssi's /ignore list cannot use Jinglor at all.
    return if $server->ignore_check($nick, $host, $channel, $text, $level);
    send_state();
    to_child('msg', $nick, $target, $text, $command eq 'NOTICE' ? 'notice' : 'privmsg');
}

sub dcc_request {
    my ($dcc) = @_;
    return unless $dcc->{type} eq 'GET' && $awaited{lc $dcc->{nick}};
    my $mine = served();
    return unless $mine && $dcc->{server} && $dcc->{server}->{tag} eq $mine->{tag};
    return if $dcc->{arg} =~ /"/;
    $mine->command("DCC GET $dcc->{nick} \"$dcc->{arg}\"");
}

sub dcc_closed {
    my ($dcc) = @_;
    return unless $dcc->{type} eq 'GET' && $dcc->{size} > 0 && $dcc->{transfd} == $dcc->{size};
    to_child('file', $dcc->{nick}, $dcc->{file}, $dcc->{arg});
}

sub setup_changed {
    for my $name ('service', 'program') {
        my $value = Irssi::settings_get_str("jinglor_$name");
        next if $value eq $option_seen{$name};
        $option_seen{$name} = $value;
        to_child('option', $name, $value);
    }
}

Irssi::command_bind('jinglor', sub {
    my ($args) = @_;
    send_state();
    to_child('cmd', $args);
});
Irssi::signal_add('server incoming', \&server_incoming);
Irssi::signal_add('dcc request', \&dcc_request);
Irssi::signal_add('dcc closed', \&dcc_closed);
Irssi::signal_add('setup changed', \&setup_changed);
Irssi::signal_add_last($_, sub { send_state() })
    for ('channel joined', 'channel destroyed', 'server nick changed', 'server connected',
         'server disconnected', 'massjoin');
Irssi::signal_add('script destroyed', sub { stop_child() if $_[0]->{name} eq 'jinglor' });
Irssi::timeout_add(1000, sub { send_state() }, undef);
start_child();
