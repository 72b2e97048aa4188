/*
 * Holds the README's table of keys and mouse to what keys_and_mouse() gives: both are flattened
 * into Rows and compared in order, so a moved row fails as a changed one does. A second test fixes
 * the groups and their order, and that no keys text is listed twice.
 */
#include "app/rules/keys_and_mouse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string group;
    std::string keys;
    std::string action;
    friend bool operator==(const Row&, const Row&) = default;
};

// Lets gtest print rows readably when the two tables differ.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.group << " | " << row.keys << " | " << row.action;
}

std::vector<std::string> cells_of(const std::string& line)
{
    std::vector<std::string> cells;
    // Starts past the leading bar. Each later bar closes a cell, so a line needs its final bar or
    // loses its last cell.
    std::string::size_type start = 1;
    for (std::string::size_type bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
        std::string cell = line.substr(start, bar - start);
        // In a blank cell, as beside a group's name, both searches give npos: this erase empties
        // the cell, and below npos + 1 wraps to 0.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
    }
    return cells;
}

// The README's table of keys and mouse: a bold row names each group.
std::vector<Row> readme_rows()
{
    std::ifstream readme(TNWL_README);
    std::vector<Row> rows;
    std::string line, group;
    // Without the heading this runs to the end of the file and no rows result, which the test
    // reports.
    while (std::getline(readme, line) && line != "| Key or mouse | What it does |") {
    }
    std::getline(readme, line);  // the rule below the heading
    while (std::getline(readme, line) && line.starts_with('|')) {
        const std::vector<std::string> cells = cells_of(line);
        if (cells.size() != 2)
            ADD_FAILURE() << "not two cells: " << line;
        else if (cells[0].starts_with("**"))
            group = cells[0].substr(2, cells[0].size() - 4);
        else
            rows.push_back({group, cells[0], cells[1]});
    }
    return rows;
}

std::vector<Row> program_rows()
{
    std::vector<Row> rows;
    for (const KeyActionGroup& group : keys_and_mouse())
        for (const KeyAction& action : group.actions)
            rows.push_back({std::string(group.name), std::string(action.keys), std::string(action.action)});
    return rows;
}

TEST(KeysAndMouse, TheReadmesTableSaysWhatTheProgramShowsRowForRow)
{
    const std::vector<Row> readme = readme_rows();
    ASSERT_FALSE(readme.empty()) << "no table found in " << TNWL_README;
    EXPECT_EQ(readme, program_rows());
}

TEST(KeysAndMouse, GroupsArePagesZoomViewAndWindowEachKeyListedOnce)
{
    std::vector<std::string> groups;
    std::set<std::string_view> keys;
    for (const KeyActionGroup& group : keys_and_mouse()) {
        groups.emplace_back(group.name);
        EXPECT_FALSE(group.actions.empty()) << group.name;
        for (const KeyAction& action : group.actions)
            EXPECT_TRUE(keys.insert(action.keys).second) << action.keys;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Pages", "Zoom", "View", "Window"}));
}

}  // namespace
