#pragma once

#include <QColor>
#include <QString>

#include <vector>

enum class Weather { clear, dusk, snow };

struct EpisodeLook {
    QColor sky_top, sky_bottom, far_hills, near_hills, water, paper, accent;
    Weather weather;
};

// A script line starts with who says it: "O:" Orvel, "Q:" Quill the frog, "*:" a sound effect.
struct DemoEpisode {
    int chapter;
    QString folder;
    QString title;
    EpisodeLook look;
    std::vector<int> spreads;  // first comic page of each spread
    std::vector<QString> script;
};

const std::vector<DemoEpisode>& demo_episodes();

// The name of the episode folder at `index` of the program's folder list.
QString episode_folder(std::size_t index);
