#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

enum class TextEncoding { utf8, utf8_crlf, latin1 };

struct CompanionText {
    QString folder;
    QString file_name;
    QString text;  // with LF line ends; CR LF is put in when the file is written
    TextEncoding encoding;
};

// Every text file of the demo, in the episodes and in Extras.
std::vector<CompanionText> companion_texts();

QByteArray encode_text(const CompanionText& text);
