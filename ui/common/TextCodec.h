// Text crossing between the core's bytes and Qt's strings.
//
// The core's text is bytes: UTF-8 on Linux, but a list made on Windows carries its ANSI
// code page. Such bytes are shown as Windows-1252 and kept byte for byte.
#pragma once

#include <QString>

#include <string>

QString ToQString(const std::string& bytes);
std::string FromQString(const QString& text);
