// Holds the folders to the order that docs/ARCHITECTURE.md states: every #include of the source
// folders (and every promoted widget's header of a .ui file) and every link between our CMake
// targets must go from a folder to one on a lower layer; nothing may tie folders in a circle.
//
//   test_layering SOURCE_ROOT ARCHITECTURE_MD [LINKS_FILE]
//
// The order is the numbered block under "## Layers" of ARCHITECTURE_MD: "<layer> <folder> ...".
// LINKS_FILE, written by CMake, has one line per link: "<target>|<folders>|<linked>|<folders>",
// folders separated by ','. Prints each offence as "file:line: ..." and exits 1 if there is any.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// tests/, bench/ and fuzz/ drive the code from outside: they may include any folder, and no
// folder may include them. docs/ and scripts/ hold no C++.
const std::set<std::string> kOutside = {"tests", "bench", "fuzz", "docs", "scripts"};

using Layers = std::map<std::string, int>;  // folder (no trailing '/') -> its layer

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '/' || std::isspace(static_cast<unsigned char>(s.back())))) s.pop_back();
    return s;
}

// The numbered block under "## Layers"; an error names the line that does not read.
bool ReadLayers(const fs::path& doc, const fs::path& root, Layers& out, std::vector<std::string>& errors)
{
    std::ifstream in(doc);
    if (!in) {
        errors.push_back(doc.string() + ": cannot be read");
        return false;
    }
    // A row starts within its first three columns; wrapped descriptions are indented further.
    static const std::regex row(R"(^ {0,2}(\d+) +(\S+)( .*)?$)");
    std::string line;
    int number = 0;
    bool inSection = false, inBlock = false, done = false;
    while (!done && std::getline(in, line)) {
        ++number;
        if (!inSection) {
            inSection = line == "## Layers";
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            if (inBlock) done = true;
            inBlock = true;
            continue;
        }
        if (!inBlock) {
            if (line.rfind("## ", 0) == 0) break;
            continue;
        }
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;  // the heading and the wrapped descriptions
        const std::string folder = Trimmed(m[2]);
        const std::string where = doc.string() + ":" + std::to_string(number) + ": ";
        if (!fs::is_directory(root / folder)) errors.push_back(where + "no folder " + folder);
        else if (!out.emplace(folder, std::stoi(m[1])).second) errors.push_back(where + folder + " stated twice");
    }
    if (out.empty()) errors.push_back(doc.string() + ": no numbered block of layers under \"## Layers\"");
    return errors.empty();
}

// The stated folder a path (relative to the root, '/'-separated) lies in: the longest that holds it.
std::optional<std::string> FolderOf(const std::string& rel, const Layers& layers)
{
    std::optional<std::string> best;
    for (const auto& [folder, layer] : layers) {
        (void)layer;
        if (rel.size() > folder.size() && rel.compare(0, folder.size(), folder) == 0 && rel[folder.size()] == '/')
            if (!best || folder.size() > best->size()) best = folder;
    }
    return best;
}

std::string Relative(const fs::path& p, const fs::path& root)
{
    return fs::path(p).lexically_normal().lexically_relative(root).generic_string();
}

bool IsSource(const fs::path& p)
{
    static const std::set<std::string> ext = {".h", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".ui"};
    return ext.count(p.extension().string()) != 0;
}

struct Tie {
    std::string From, To;  // folders
    std::string Where;  // "file:line: what"
};

// Every include of a source file that names a file of this tree; Qt, system and generated
// headers (not in the tree) are not ties between folders.
void ReadIncludes(const fs::path& file, const fs::path& root, const Layers& layers, const std::string& folder,
                  std::vector<Tie>& ties, std::vector<std::string>& errors)
{
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    // A .ui file's promoted widget header, or an include of its own.
    static const std::regex header(R"(<(?:header|include)[^>]*>\s*([^<\s]+)\s*</(?:header|include)>)");
    const bool ui = file.extension() == ".ui";
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, ui ? header : include)) continue;
        const std::string name = m[1];
        fs::path target;
        if (fs::is_regular_file(file.parent_path() / name)) target = file.parent_path() / name;
        else if (fs::is_regular_file(root / name)) target = root / name;
        else continue;
        const std::string rel = Relative(target, root);
        const std::string where = Relative(file, root) + ":" + std::to_string(number) + ": includes \"" + name + "\"";
        const std::optional<std::string> to = FolderOf(rel, layers);
        if (!to) {
            errors.push_back(where + ", which is in no folder of the stated order");
            continue;
        }
        if (*to != folder) ties.push_back({folder, *to, where});
    }
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, sep))
        if (!item.empty()) out.push_back(item);
    return out;
}

void ReadLinks(const fs::path& file, const Layers& layers, std::vector<Tie>& ties, std::vector<std::string>& errors)
{
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line, '|');
        if (f.size() != 4) continue;
        const std::string where = "CMake: " + f[0] + " links " + f[2];
        // The folders of a target are those of its sources.
        auto folders = [&](const std::string& dirs) {
            std::set<std::string> out;
            for (const std::string& d : Split(dirs, ',')) {
                const std::optional<std::string> folder = FolderOf(d + "/", layers);
                if (folder) out.insert(*folder);
                else errors.push_back(where + ": " + d + " is in no folder of the stated order");
            }
            return out;
        };
        for (const std::string& from : folders(f[1]))
            for (const std::string& to : folders(f[3]))
                if (from != to) ties.push_back({from, to, where});
    }
}

// Folders that reach each other through the ties (Tarjan's strongly connected components).
std::vector<std::vector<std::string>> Circles(const std::vector<Tie>& ties)
{
    std::map<std::string, std::set<std::string>> next;
    for (const Tie& t : ties) next[t.From].insert(t.To);
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> out;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : next[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            out.push_back(component);
        }
    };
    std::set<std::string> folders;
    for (const Tie& t : ties) folders.insert({t.From, t.To});
    for (const std::string& f : folders)
        if (!index.count(f)) visit(f);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: test_layering SOURCE_ROOT ARCHITECTURE_MD [LINKS_FILE]\n";
        return 2;
    }
    const fs::path root = fs::weakly_canonical(argv[1]);
    std::vector<std::string> errors;
    Layers layers;
    if (!ReadLayers(argv[2], root, layers, errors)) {
        for (const std::string& e : errors) std::cout << e << '\n';
        return 1;
    }

    std::vector<Tie> ties;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string rel = Relative(p, root);
        if (it->is_directory()) {
            // Hidden folders, build trees (wherever CMake was run) and the outside drivers.
            if (p.filename().string().rfind('.', 0) == 0 || kOutside.count(rel) || fs::exists(p / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (IsSource(p)) files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = Relative(file, root);
        const std::optional<std::string> folder = FolderOf(rel, layers);
        if (!folder) {
            errors.push_back(rel + ": in no folder of the stated order");
            continue;
        }
        ReadIncludes(file, root, layers, *folder, ties, errors);
    }
    if (argc == 4) ReadLinks(argv[3], layers, ties, errors);

    for (const Tie& t : ties) {
        const int from = layers.at(t.From), to = layers.at(t.To);
        if (to < from) continue;
        errors.push_back(t.Where + ": " + t.From + " (layer " + std::to_string(from)
                         + ") reaches only lower layers, not " + t.To + " (layer " + std::to_string(to) + ")");
    }
    for (const std::vector<std::string>& circle : Circles(ties)) {
        std::string names;
        for (const std::string& f : circle) names += (names.empty() ? "" : ", ") + f;
        // Each tie between two of its folders, by its first include or link.
        std::map<std::pair<std::string, std::string>, std::pair<std::string, int>> byPair;
        for (const Tie& t : ties)
            if (std::count(circle.begin(), circle.end(), t.From) && std::count(circle.begin(), circle.end(), t.To)) {
                auto [it, first] = byPair.emplace(std::make_pair(t.From, t.To), std::make_pair(t.Where, 0));
                if (!first) ++it->second.second;
            }
        std::string message = "circle between folders: " + names;
        for (const auto& [pair, example] : byPair) {
            message += "\n  " + pair.first + " -> " + pair.second + ": " + example.first;
            if (example.second) message += " (and " + std::to_string(example.second) + " more)";
        }
        errors.push_back(message);
    }

    for (const std::string& e : errors) std::cout << e << '\n';
    if (!errors.empty()) return 1;
    std::cout << files.size() << " files of " << layers.size() << " folders hold to the stated order\n";
    return 0;
}
