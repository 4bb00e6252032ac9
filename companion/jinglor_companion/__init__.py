"""The Jinglor 98 companion: the IRC client's side of the program's DDE channel.

Nothing in this package knows which IRC client runs it. An adapter (see ../weechat/) maps the
client's hooks onto `Companion` and implements `IrcHost` for it.
"""
