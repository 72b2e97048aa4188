#pragma once

#include <QSize>

// The size, in device pixels, at which a page picture made for one box stands in for the exact
// picture of another box until that one is made. A picture smaller than its box on both sides is
// the page at its own size, which the exact picture keeps wherever it fits; any other was shrunk
// to its box and is scaled, up or down, to fit the new one.
QSize stand_in_size(QSize picture, QSize picture_box, QSize box);
