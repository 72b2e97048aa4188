#pragma once

#include <QImage>
#include <QString>

#include <vector>

struct ExtrasPicture {
    QString file_name;
    QImage image;
};

// The pictures of the Extras episode; the model sheet has a transparent background.
std::vector<ExtrasPicture> extras_pictures();
