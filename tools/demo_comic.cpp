/*
 * Writes the whole demo folder tree and can place a link to the viewer in it. write_demo_base
 * makes the output folder, then goes through episodes, single pages, extras, texts and intro in
 * turn; the single pages and texts go into folders made by earlier steps. Those helpers report
 * trouble by throwing DemoWriteError, which is turned into a returned text at the top. link_viewer
 * works with error codes instead and returns its text directly.
 */
#include "tools/demo_comic.h"

#include "app/rules/constants.h"
#include "tools/chiptune_wav.h"
#include "tools/comic_spreads.h"
#include "tools/companion_texts.h"
#include "tools/demo_episodes.h"
#include "tools/demo_files.h"
#include "tools/extras_pictures.h"
#include "tools/intro_frames.h"

#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path folder_path(const fs::path& out_dir, const QString& folder) { return out_dir / folder.toStdString(); }

void write_episode(const fs::path& out_dir, const DemoEpisode& episode)
{
    const fs::path dir = folder_path(out_dir, episode.folder);
    make_demo_dir(dir);
    // Lives outside the loop so that the dialogue runs on from spread to spread; each episode
    // starts its script afresh.
    std::size_t next_line = 0;
    // A spread is named after its left page only: chapter 1 with first page 3 gives 1-3.png, which
    // shows pages 3 and 4.
    for (int first : episode.spreads)
        write_demo_png(dir / QStringLiteral("%1-%2.png").arg(episode.chapter).arg(first).toStdString(),
                       draw_spread(episode, first, next_line));
}

// The second episode gets a cover, the third a stray even-numbered page.
void write_single_pages(const fs::path& out_dir)
{
    const auto& episodes = demo_episodes();
    write_demo_png(folder_path(out_dir, episodes[1].folder) / "cover.png", draw_cover(episodes[1]));
    // The name is written out by hand and must match the third episode's chapter and the page
    // number passed along.
    write_demo_png(folder_path(out_dir, episodes[2].folder) / "3-2.png", draw_stray_page(episodes[2], 2));
}

void write_extras(const fs::path& out_dir)
{
    const fs::path dir = out_dir / std::string(EXTRAS_FOLDER);
    make_demo_dir(dir);
    for (const ExtrasPicture& picture : extras_pictures())
        write_demo_png(dir / picture.file_name.toStdString(), picture.image);
}

void write_texts(const fs::path& out_dir)
{
    for (const CompanionText& text : companion_texts())
        write_demo_file(folder_path(out_dir, text.folder) / text.file_name.toStdString(), encode_text(text));
}

void write_intro(const fs::path& out_dir)
{
    const fs::path dir = out_dir / std::string(INTRO_FOLDER);
    make_demo_dir(dir);
    for (int i = 0; i < INTRO_FRAME_COUNT; ++i) {
        char name[32];
        // Padding to three digits keeps name order equal to frame order: frame_009.png comes
        // before frame_010.png.
        std::snprintf(name, sizeof name, "frame_%03d.png", i);
        write_demo_png(dir / name, make_intro_frame(i));
    }
    write_demo_file(dir / "jingle.wav", make_jingle_wav());
}

} // namespace

// The first failure ends the run, and files written up to then stay in place. Exceptions of other
// types pass through to the caller.
std::optional<std::string> write_demo_base(const fs::path& out_dir)
{
    try {
        make_demo_dir(out_dir);
        for (const DemoEpisode& episode : demo_episodes())
            write_episode(out_dir, episode);
        write_single_pages(out_dir);
        write_extras(out_dir);
        write_texts(out_dir);
        write_intro(out_dir);
    } catch (const DemoWriteError& e) {
        return e.what();
    }
    return std::nullopt;
}

std::optional<std::string> link_viewer(const fs::path& out_dir, const fs::path& viewer)
{
    std::error_code ec;
    // A relative link target is resolved from the link's own folder, not the current one, so the
    // path is made absolute first.
    const fs::path target = fs::absolute(viewer, ec).lexically_normal();
    if (ec || !fs::is_regular_file(target, ec))
        return "viewer executable not found: " + viewer.string();
    const fs::path link = out_dir / VIEWER_LINK_NAME;
    // Looks at the link itself, so an old link whose target is gone still counts as a link and can
    // be replaced.
    const fs::file_status existing = fs::symlink_status(link, ec);
    if (fs::exists(existing) && !fs::is_symlink(existing))
        return "will not replace " + link.string() + ": it is not a symbolic link";
    // A link that does not exist yet may have left an error here, which would wrongly stop the
    // creation below.
    ec.clear();
    if (fs::is_symlink(existing))
        fs::remove(link, ec);
    if (!ec)
        fs::create_symlink(target, link, ec);
    if (ec)
        return "cannot create link " + link.string() + ": " + ec.message();
    return std::nullopt;
}
