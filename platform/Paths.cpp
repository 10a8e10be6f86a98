/*
 * Turns game paths into on-disk paths and lists or creates folders through them. ResolvePath
 * splits a path and looks each component up in the folder resolved so far; ListDirectory and
 * CreateFolder start from its result. Nothing is cached, so each call reads the disk again. The
 * filesystem queries take an error_code, so a folder that cannot be read counts as having no
 * match.
 */
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace NPlatform
{
namespace
{
char Lower(char c)
{
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be, hence the unsigned cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsCaseInsensitive(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (Lower(a[i]) != Lower(b[i]))
        {
            return false;
        }
    }
    return true;
}

// Empty components vanish, so doubled and trailing separators do no harm: "Game Data\\Object
// Definitions\\" gives two components. A leading separator leaves no component either, which is
// why absolute reports it.
std::vector<std::string> SplitComponents(const std::string& gamePath, bool& absolute)
{
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> components;
    std::string current;
    for (char c : path)
    {
        if (c == '/')
        {
            if (!current.empty())
            {
                components.push_back(current);
            }
            current.clear();
        }
        else
        {
            current += c;
        }
    }
    if (!current.empty())
    {
        components.push_back(current);
    }
    return components;
}

// The on-disk spelling of name inside folder, or name itself when nothing matches.
std::string MatchInFolder(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    const fs::path directory = folder.empty() ? fs::path(".") : folder;
    if (fs::exists(directory / name, error))
    {
        return name;
    }
    std::vector<std::string> candidates;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    {
        const std::string entry = it->path().filename().string();
        if (EqualsCaseInsensitive(entry, name))
        {
            candidates.push_back(entry);
        }
    }
    if (candidates.empty())
    {
        return name;
    }
    // Directory order is unspecified, so sorting makes the choice repeatable. The candidates
    // differ only in case, so the exact spelling decides: "README" comes before "Readme".
    std::sort(candidates.begin(), candidates.end(), NameLessCaseInsensitive);
    return candidates.front();
}

// Walks pattern and name together and recurses only at a star, trying the rest of the pattern at
// each later position of the name. For "*.xml" and "a.b.xml", ".xml" fails at the first dot and
// matches at the second. A dot is an ordinary character, so "*.*" does not match a name without
// one.
bool MatchFrom(const char* p, const char* n)
{
    for (; *p; ++p, ++n)
    {
        if (*p == '*')
        {
            while (p[1] == '*')
            {
                ++p;
            }
            if (!p[1])
            {
                return true;
            }
            for (const char* rest = n; *rest; ++rest)
            {
                if (MatchFrom(p + 1, rest))
                {
                    return true;
                }
            }
            return MatchFrom(p + 1, n + std::char_traits<char>::length(n));
        }
        // Pattern is left but the name is used up; '?' fails here too, since it needs a character.
        if (!*n)
        {
            return false;
        }
        if (*p != '?' && Lower(*p) != Lower(*n))
        {
            return false;
        }
    }
    return *n == '\0';
}
} // namespace

bool NameLessCaseInsensitive(const std::string& a, const std::string& b)
{
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const char la = Lower(a[i]), lb = Lower(b[i]);
        if (la != lb)
        {
            return la < lb;
        }
    }
    if (a.size() != b.size())
    {
        return a.size() < b.size();
    }
    return a < b; // same letters: a stable tie-break on the exact spelling
}

// Each lookup depends on the spelling found for the components before it, so they must be resolved
// from left to right. Below a folder that does not exist nothing can match, and the remaining
// names stay as written.
fs::path ResolvePath(const std::string& gamePath)
{
    bool absolute = false;
    const std::vector<std::string> components = SplitComponents(gamePath, absolute);
    fs::path result = absolute ? fs::path("/") : fs::path();
    for (const std::string& component : components)
    {
        if (component == "." || component == "..")
        {
            result /= component;
            continue;
        }
        result /= MatchInFolder(result, component);
    }
    return result;
}

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    return MatchFrom(pattern.c_str(), name.c_str());
}

bool ListDirectory(const std::string& folder, const std::string& pattern,
                   std::vector<std::string>& names, bool filesOnly)
{
    const fs::path directory = ResolvePath(folder.empty() ? std::string(".") : folder);
    std::error_code error;
    if (!fs::is_directory(directory, error))
    {
        return false;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    {
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (filesOnly && !it->is_regular_file(error))
        {
            continue;
        }
        const std::string entry = it->path().filename().string();
        if (WildcardMatch(pattern, entry))
        {
            found.push_back(entry);
        }
    }
    if (found.empty())
    {
        return false;
    }
    std::sort(found.begin(), found.end(), NameLessCaseInsensitive);
    // Only the new names are sorted; entries the caller already had in names keep their place in
    // front.
    names.insert(names.end(), found.begin(), found.end());
    return true;
}

bool CreateFolder(const std::string& gamePath)
{
    std::error_code error;
    // Makes one level only: the result is false when the parent folder is missing.
    return fs::create_directory(ResolvePath(gamePath), error);
}
} // namespace NPlatform
