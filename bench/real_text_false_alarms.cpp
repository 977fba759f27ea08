// real_text_false_alarms [--verbose[=N]] [--mb N] [--code DIR]... [--prose DIR]...
//
// False findings per MB on real text that nobody here wrote or tuned to:
// the source code Debian installs (C and C++ headers, Python, Perl and
// JavaScript libraries, the npm packages of ui/ when installed) and its documentation (/usr/share/doc, with .gz files
// decompressed). That text holds next to no real secrets, so every finding
// but an e-mail address counts as false; the authors' and maintainers'
// addresses in those files are real, and are counted apart. Prints, per
// corpus and sensitivity (60 and 80), findings per MB by type, the goal
// lines, and with --verbose the first N findings of each type with the line
// they stand in. Reads at most --mb MiB per corpus (20 by default), shared
// among its directories, every n-th file in path order. Prints figures;
// never passes or fails.
#include <arpa/inet.h>
#include <zlib.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/detect.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

struct Text {
  std::string path;
  std::string bytes;
};

struct Corpus {
  std::string name;
  std::vector<std::string> dirs;
  std::vector<Text> texts;
  std::size_t bytes = 0;
};

std::string read_gzip(const fs::path& path) {
  std::string out;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return out;
  char buffer[1 << 15];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0 && out.size() < MAX_FILE_BYTES) {
    out.append(buffer, static_cast<std::size_t>(n));
  }
  gzclose(file);
  return out;
}

bool skipped_extension(const std::string& ext) {
  static const char* const binary[] = {".pyc", ".so", ".png", ".jpg", ".gif", ".ico", ".svg", ".woff", ".woff2",
                                       ".ttf", ".otf", ".pdf", ".zip", ".xz", ".bz2", ".mo", ".db", ".map"};
  return std::find(std::begin(binary), std::end(binary), ext) != std::end(binary);
}

// Text files under `dir`, up to `budget` bytes. When the directory holds
// more, every n-th file in path order is taken, so the sample spreads over
// all of its packages instead of the first few in the alphabet.
std::size_t read_dir(const std::string& dir, std::size_t budget, std::vector<Text>& texts) {
  std::vector<fs::path> paths;
  std::size_t available = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    const std::uintmax_t size = it->file_size(error);
    if (error || size > MAX_FILE_BYTES || skipped_extension(it->path().extension().string())) continue;
    available += static_cast<std::size_t>(size);
    paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  const std::size_t stride = budget == 0 ? 1 : std::max<std::size_t>(1, available / budget);
  std::size_t total = 0;
  for (std::size_t i = 0; i < paths.size(); i += stride) {
    const fs::path& path = paths[i];
    if (total >= budget) break;
    std::string bytes;
    if (path.extension() == ".gz") {
      bytes = read_gzip(path);
    } else {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.empty() || bytes.find('\0') != std::string::npos) continue;  // binary
    total += bytes.size();
    texts.push_back({path.string(), std::move(bytes)});
  }
  return total;
}

void load(Corpus& corpus, std::size_t budget) {
  std::vector<std::string> present;
  for (const std::string& dir : corpus.dirs) {
    std::error_code error;
    if (fs::is_directory(dir, error)) present.push_back(dir);
  }
  corpus.dirs = present;
  // Spread the budget: what one directory leaves unused goes to the next.
  for (std::size_t i = 0; i < present.size() && corpus.bytes < budget; ++i) {
    const std::size_t share = (budget - corpus.bytes) / (present.size() - i);
    corpus.bytes += read_dir(present[i], share, corpus.texts);
  }
}

std::string line_around(const std::string& text, std::size_t start, std::size_t end) {
  const std::size_t from = text.rfind('\n', start);
  std::size_t line_start = from == std::string::npos ? 0 : from + 1;
  std::size_t line_end = text.find('\n', end);
  if (line_end == std::string::npos) line_end = text.size();
  line_start = std::max(line_start, start > 60 ? start - 60 : 0);
  line_end = std::min(line_end, end + 60);
  std::string out = text.substr(line_start, start - line_start) + "[[" + text.substr(start, end - start) + "]]" +
                    text.substr(end, line_end - end);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\t', ' ');
  return out;
}

struct Result {
  double per_mb = 0;
  double per_mb_besides_email = 0;
  double per_mb_documentation = 0;  // addresses of the ranges set aside for examples
};

// Whether `address` (an IP finding, perhaps with a prefix length or zone)
// lies in a range set aside for documentation: 192.0.2.0/24,
// 198.51.100.0/24, 203.0.113.0/24 and 2001:db8::/32. Such addresses stand in
// examples and identify no one, yet are found as asked for; they are
// counted apart so that the figure shows what else remains.
bool documentation_address(std::string address) {
  address = address.substr(0, address.find_first_of("/%"));
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v4.s_addr);
    return (b[0] == 192 && b[1] == 0 && b[2] == 2) || (b[0] == 198 && b[1] == 51 && b[2] == 100) ||
           (b[0] == 203 && b[1] == 0 && b[2] == 113);
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return false;
  const bool db8 = v6.s6_addr[0] == 0x20 && v6.s6_addr[1] == 0x01 && v6.s6_addr[2] == 0x0d && v6.s6_addr[3] == 0xb8;
  const bool mapped = IN6_IS_ADDR_V4MAPPED(&v6) != 0;
  const unsigned char* m = v6.s6_addr + 12;
  return db8 || (mapped && ((m[0] == 192 && m[1] == 0 && m[2] == 2) || (m[0] == 198 && m[1] == 51 && m[2] == 100) ||
                            (m[0] == 203 && m[1] == 0 && m[2] == 113)));
}

Result measure(const Corpus& corpus, quillet::core::Sensitivity sensitivity, std::size_t verbose) {
  std::map<std::string, std::size_t> counts;
  std::map<std::string, std::vector<std::string>> examples;
  std::vector<std::pair<std::size_t, std::string>> by_file;  // findings besides e-mail, per file
  std::size_t total = 0;
  std::size_t emails = 0;
  std::size_t documentation = 0;
  for (const Text& text : corpus.texts) {
    std::size_t in_file = 0;
    for (const auto& f : quillet::core::scan_text(text.bytes, sensitivity, {})) {
      std::string type(quillet::core::finding_type_name(f.type));
      if (f.type == quillet::core::FindingType::EMAIL) {
        ++emails;
      } else {
        if (f.type == quillet::core::FindingType::IP_ADDRESS &&
            documentation_address(text.bytes.substr(static_cast<std::size_t>(f.start),
                                                    static_cast<std::size_t>(f.end - f.start)))) {
          ++documentation;
        }
        ++in_file;
      }
      if (!f.provider.empty()) type += " (" + std::string(f.provider) + ")";
      ++counts[type];
      ++total;
      auto& list = examples[type];
      if (list.size() < verbose) {
        list.push_back(text.path + ": " + line_around(text.bytes, static_cast<std::size_t>(f.start),
                                                      static_cast<std::size_t>(f.end)));
      }
    }
    if (in_file > 0) by_file.emplace_back(in_file, text.path);
  }
  const double mb = static_cast<double>(corpus.bytes) / 1e6;
  Result result{static_cast<double>(total) / mb, static_cast<double>(total - emails) / mb,
                static_cast<double>(documentation) / mb};
  std::printf("%s at %d: %.2f findings per MB (%zu in %.1f MB), %.2f per MB besides e-mail addresses\n",
              corpus.name.c_str(), int(sensitivity), result.per_mb, total, mb, result.per_mb_besides_email);
  std::vector<std::pair<std::size_t, std::string>> by_count;
  for (const auto& [type, count] : counts) by_count.emplace_back(count, type);
  std::sort(by_count.rbegin(), by_count.rend());
  for (const auto& [count, type] : by_count) {
    std::printf("  %-40s %7.2f/MB %6zu\n", type.c_str(), static_cast<double>(count) / mb, count);
    for (const std::string& example : examples[type]) std::printf("      %s\n", example.c_str());
  }
  // One file can carry a corpus's figure; show which.
  std::sort(by_file.rbegin(), by_file.rend());
  if (!by_file.empty()) std::printf("  files with most findings besides e-mail:");
  for (std::size_t i = 0; i < by_file.size() && i < 3; ++i) {
    std::printf(" %s (%zu)", by_file[i].second.c_str(), by_file[i].first);
  }
  if (!by_file.empty()) std::printf("\n");
  std::printf("  of which addresses of the documentation ranges: %zu (%.2f/MB)\n", documentation,
              result.per_mb_documentation);
  return result;
}

// Judged without e-mail addresses: those in Debian's files are the real
// addresses of authors and maintainers, found rightly. The figure with them
// is printed beside it.
void print_goal(const std::string& what, const Result& r, double goal) {
  std::printf(
      "GOAL %-40s %6.2f/MB besides e-mail  (goal <= %.0f)  %s   [all findings %.2f/MB; besides documentation "
      "addresses too %.2f/MB]\n",
      what.c_str(), r.per_mb_besides_email, goal, r.per_mb_besides_email <= goal ? "met" : "NOT MET", r.per_mb,
      r.per_mb_besides_email - r.per_mb_documentation);
}

}  // namespace

int main(int argc, char** argv) {
  // Phone numbers are read in the region of the user's locale, as in the
  // program: run under LANG=de_DE.UTF-8 and others to compare.
  const char* locale = std::setlocale(LC_CTYPE, "");
  std::size_t verbose = 0;
  std::size_t budget_mb = 20;
  Corpus code{"code", {}, {}, 0};
  Corpus prose{"prose", {}, {}, 0};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--verbose") {
      verbose = 5;
    } else if (arg.rfind("--verbose=", 0) == 0) {
      verbose = std::stoul(std::string(arg.substr(10)));
    } else if (arg == "--mb" && i + 1 < argc) {
      budget_mb = std::stoul(argv[++i]);
    } else if (arg == "--code" && i + 1 < argc) {
      code.dirs.emplace_back(argv[++i]);
    } else if (arg == "--prose" && i + 1 < argc) {
      prose.dirs.emplace_back(argv[++i]);
    } else {
      std::cerr << "usage: real_text_false_alarms [--verbose[=N]] [--mb N] [--code DIR]... [--prose DIR]...\n";
      return 2;
    }
  }
  if (code.dirs.empty()) {
    // Smallest first: what a small directory leaves of its share goes to the larger ones.
    code.dirs = {"/usr/share/javascript", "/usr/share/perl5", "ui/node_modules", "/usr/lib/node_modules",
                 "/usr/lib/python3.11", "/usr/lib/python3/dist-packages", "/usr/include"};
  }
  if (prose.dirs.empty()) prose.dirs = {"/usr/share/doc"};
  const std::size_t budget = budget_mb << 20;
  std::printf("locale %s\n", locale ? locale : "C");
  load(code, budget);
  load(prose, budget);
  for (const Corpus* corpus : {&code, &prose}) {
    std::printf("%s: %zu files, %.1f MB from", corpus->name.c_str(), corpus->texts.size(),
                static_cast<double>(corpus->bytes) / 1e6);
    for (const std::string& dir : corpus->dirs) std::printf(" %s", dir.c_str());
    std::printf("\n");
  }
  if (code.bytes == 0 || prose.bytes == 0) {
    std::cerr << "real_text_false_alarms: no text read\n";
    return 2;
  }
  const Result code_60 = measure(code, 60, verbose);
  const Result code_80 = measure(code, 80, verbose);
  const Result prose_60 = measure(prose, 60, verbose);
  const Result prose_80 = measure(prose, 80, verbose);
  (void)prose_80;
  print_goal("false findings per MB of code at 60", code_60, 2);
  print_goal("false findings per MB of code at 80", code_80, 10);
  print_goal("false findings per MB of prose at 60", prose_60, 1);
  return 0;
}
