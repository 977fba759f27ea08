// public_recall [--verbose[=N]] [--family NAME] [EXAMPLES.tsv]
//
// Recall on the public-example set that bench/public_examples.py writes:
// secrets in the syntaxes of many languages and config formats, personal
// data of many countries, and near-misses that must not be reported. A
// sample counts as found when one finding covers its whole span; a near-miss
// counts as flagged when any finding overlaps its span. Prints recall at
// sensitivity 20, 60 and 80 per family and per source, the share of
// near-misses flagged at 60 and 80, and one line per goal. With --verbose,
// the first N samples of each family missed at 60 (or flagged, for
// near-misses) and what was found in them instead. Prints figures; never
// passes or fails.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/detect.hpp"

#ifndef QUILLET_PUBLIC_EXAMPLES
// The build can define another default, and a path on the command line overrides both. This
// fallback is a relative path, so it is looked up in the directory the program is run from.
#define QUILLET_PUBLIC_EXAMPLES "public_examples.tsv"
#endif

namespace {

using quillet::core::Finding;
using quillet::core::Sensitivity;

// The AT_ constants are positions in LEVELS, and so is the bare 0 used below for sensitivity 20.
// Adding or reordering a level means changing the constants, the Tally initialiser and the table
// columns with it.
constexpr Sensitivity LEVELS[] = {20, 60, 80};
constexpr std::size_t LEVEL_COUNT = 3;
constexpr std::size_t AT_60 = 1;
constexpr std::size_t AT_80 = 2;

struct Sample {
  std::string kind;    // secret, pii or near
  std::string family;  // provider family or kind of personal data
  std::string source;  // syntax, country or origin of the sample
  // Byte offsets into `text` after unescaping, with `end` one past the last byte. They are
  // compared directly with the offsets of the findings.
  std::size_t start = 0;
  std::size_t end = 0;
  std::string text;
};

// Undoes the escaping that keeps a sample on one line of the TSV. The character after a backslash
// is consumed with it, so an escaped backslash followed by n stays a backslash and an n and does
// not become a line break. Other escaped characters stand for themselves, and a lone backslash at
// the very end is kept.
std::string unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return out;
}

std::vector<Sample> read_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "public_recall: cannot read " << path << " (write it with bench/public_examples.py)\n";
    std::exit(2);
  }
  std::vector<Sample> samples;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string_view> fields;
    std::string_view rest(line);
    // Only the first five tabs separate fields; what follows the fifth is the text, whole. Lines
    // with fewer tabs are skipped without a message. The views point into `line`, so they must be
    // copied before the next getline.
    for (int i = 0; i < 5; ++i) {
      const std::size_t tab = rest.find('\t');
      if (tab == std::string_view::npos) break;
      fields.push_back(rest.substr(0, tab));
      rest.remove_prefix(tab + 1);
    }
    if (fields.size() != 5) continue;
    // The values are given in the order the members of Sample are declared, so reordering the
    // struct means reordering them here. Fields four and five must start with a number, as stoul
    // throws otherwise.
    Sample s{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
             std::stoul(std::string(fields[3])), std::stoul(std::string(fields[4])), unescape(rest)};
    // Keeps only spans that are not empty and lie inside the unescaped text. main relies on this
    // when it cuts the wanted value out with substr, which throws if the start is past the end.
    if (s.end <= s.text.size() && s.start < s.end) samples.push_back(std::move(s));
  }
  return samples;
}

// The finding's type is not compared: a secret reported under another type still counts as found.
// For a span of 10 to 20, a finding from 8 to 20 covers it and one from 10 to 19 does not.
bool covers(const std::vector<Finding>& findings, const Sample& s) {
  return std::any_of(findings.begin(), findings.end(),
                     [&](const Finding& f) { return f.start <= s.start && f.end >= s.end; });
}

// Both ends are exclusive, so touching is not overlapping: a finding from 5 to 10 leaves a span of
// 10 to 20 alone.
bool overlaps(const std::vector<Finding>& findings, const Sample& s) {
  return std::any_of(findings.begin(), findings.end(),
                     [&](const Finding& f) { return f.start < s.end && f.end > s.start; });
}

struct Tally {
  std::size_t samples = 0;
  std::size_t hits[LEVEL_COUNT] = {0, 0, 0};  // found whole, or flagged for near-misses
  std::size_t partial_60 = 0;                 // overlapped at 60 but not covered
  void add(const bool hit[LEVEL_COUNT], bool partial) {
    ++samples;
    for (std::size_t l = 0; l < LEVEL_COUNT; ++l) hits[l] += hit[l] ? 1 : 0;
    partial_60 += partial ? 1 : 0;
  }
  // An empty tally gives 0 instead of dividing by zero, so with no samples of a sort its recall
  // reads as 0%.
  double share(std::size_t level) const {
    return samples == 0 ? 0.0 : 100.0 * static_cast<double>(hits[level]) / static_cast<double>(samples);
  }
};

void print_table(const char* title, const std::map<std::string, Tally>& rows, bool near) {
  std::printf("\n%s\n", title);
  if (near) {
    std::printf("  %-34s %7s %9s %9s\n", "family", "samples", "flag@60", "flag@80");
  } else {
    std::printf("  %-34s %7s %7s %7s %7s %9s\n", "family", "samples", "at 20", "at 60", "at 80", "part@60");
  }
  for (const auto& [name, t] : rows) {
    if (near) {
      std::printf("  %-34s %7zu %8.1f%% %8.1f%%\n", name.c_str(), t.samples, t.share(AT_60), t.share(AT_80));
    } else {
      std::printf("  %-34s %7zu %6.1f%% %6.1f%% %6.1f%% %9zu\n", name.c_str(), t.samples, t.share(0), t.share(AT_60),
                  t.share(AT_80), t.partial_60);
    }
  }
}

// The limit counts bytes of the input, before line breaks and tabs are written out as two
// characters each, so the result can be longer than the limit. The dots appear only when something
// was cut.
std::string shown(std::string_view text, std::size_t limit = 160) {
  std::string out;
  for (char c : text.substr(0, limit)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  if (text.size() > limit) out += "...";
  return out;
}

void print_goal(const char* what, double value, const char* op, double goal) {
  // The first character of `op` decides the direction: '>' asks for at least the goal, anything
  // else for at most. The exact value is compared, not the printed one, so 94.96 is shown as 95.0
  // and is still not met.
  const bool met = op[0] == '>' ? value >= goal : value <= goal;
  std::printf("GOAL %-46s %6.1f%%  (goal %s %.0f%%)  %s\n", what, value, op, goal, met ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
  // Phone numbers are read in the region of the user's locale, as in the
  // program: run under LANG=de_DE.UTF-8 and others to compare.
  const char* locale = std::setlocale(LC_CTYPE, "");
  std::size_t verbose = 0;
  std::string family_filter;
  std::string path = QUILLET_PUBLIC_EXAMPLES;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--verbose") {
      verbose = 5;
    } else if (arg.rfind("--verbose=", 0) == 0) {
      verbose = std::stoul(std::string(arg.substr(10)));
    } else if (arg == "--family" && i + 1 < argc) {
      family_filter = argv[++i];
    } else {
      path = std::string(arg);
    }
  }
  const std::vector<Sample> samples = read_samples(path);

  std::map<std::string, Tally> secret_families, pii_families, near_families, secret_sources, pii_sources;
  Tally secrets, pii, near;
  std::map<std::string, std::size_t> shown_per_family;
  std::vector<std::string> misses;
  for (const Sample& s : samples) {
    bool hit[LEVEL_COUNT] = {false, false, false};
    std::vector<Finding> at_60;
    for (std::size_t l = 0; l < LEVEL_COUNT; ++l) {
      std::vector<Finding> findings = quillet::core::scan_text(s.text, LEVELS[l], {});
      hit[l] = s.kind == "near" ? overlaps(findings, s) : covers(findings, s);
      // Must come after the hit is worked out, since the move empties `findings`. Keeping this one
      // result saves a second scan for the partial count and the listing.
      if (l == AT_60) at_60 = std::move(findings);
    }
    // A covering finding also overlaps, so samples already found whole have to be ruled out first.
    const bool partial = s.kind != "near" && !hit[AT_60] && overlaps(at_60, s);
    if (s.kind == "secret") {
      secrets.add(hit, partial);
      secret_families[s.family].add(hit, partial);
      secret_sources[s.source].add(hit, partial);
    } else if (s.kind == "pii") {
      pii.add(hit, partial);
      pii_families[s.family].add(hit, partial);
      pii_sources[s.source].add(hit, partial);
    } else {
      near.add(hit, partial);
      near_families[s.family].add(hit, partial);
    }
    const bool failed = s.kind == "near" ? hit[AT_60] : !hit[AT_60];
    if (verbose == 0 || !failed) continue;
    // The filter limits the listing only. It comes after the tallies, so the tables and goals
    // cover every family whatever is asked for.
    if (!family_filter.empty() && s.family != family_filter) continue;
    // The kind is part of the key, so a family name used for both secrets and near-misses gets a
    // separate quota for each. With --verbose=5 the counts 0 to 4 pass and the sixth failure is
    // left out.
    std::size_t& count = shown_per_family[s.kind + "/" + s.family];
    if (count++ >= verbose) continue;
    std::string line = (s.kind == "near" ? "FLAGGED " : "MISSED  ") + s.kind + "/" + s.family + " [" + s.source +
                       "] want [" + shown(std::string_view(s.text).substr(s.start, s.end - s.start), 80) + "] in: " +
                       shown(s.text);
    // Lists everything found in the sample at 60, including findings away from the wanted span, to
    // show what was taken instead.
    for (const Finding& f : at_60) {
      line += "\n          found " + std::string(quillet::core::finding_type_name(f.type));
      if (!f.provider.empty()) line += " (" + std::string(f.provider) + ")";
      line += " [" + shown(std::string_view(s.text).substr(f.start, f.end - f.start), 80) + "]";
    }
    misses.push_back(std::move(line));
  }

  std::printf("public-example set: %s (%zu samples: %zu secrets, %zu personal data, %zu near-misses), locale %s\n",
              path.c_str(), samples.size(), secrets.samples, pii.samples, near.samples, locale ? locale : "C");
  std::printf("found whole = one finding covers the whole span; part@60 = overlapped but cut\n");
  print_table("SECRETS by family", secret_families, false);
  print_table("SECRETS by syntax", secret_sources, false);
  print_table("PERSONAL DATA by kind", pii_families, false);
  print_table("PERSONAL DATA by source (country, form)", pii_sources, false);
  print_table("NEAR-MISSES (must not be reported)", near_families, true);
  std::printf("\n%-36s %7s %7s %7s %7s\n", "overall", "samples", "at 20", "at 60", "at 80");
  std::printf("%-36s %7zu %6.1f%% %6.1f%% %6.1f%%\n", "secrets found whole", secrets.samples, secrets.share(0),
              secrets.share(AT_60), secrets.share(AT_80));
  std::printf("%-36s %7zu %6.1f%% %6.1f%% %6.1f%%\n", "personal data found whole", pii.samples, pii.share(0),
              pii.share(AT_60), pii.share(AT_80));
  std::printf("%-36s %7zu %6.1f%% %6.1f%% %6.1f%%\n", "near-misses flagged", near.samples, near.share(0),
              near.share(AT_60), near.share(AT_80));
  // The families furthest from the goal, for whoever works on them next.
  std::vector<std::pair<double, std::string>> worst;
  for (const auto* rows : {&secret_families, &pii_families}) {
    for (const auto& [name, t] : *rows) {
      // The same 95 as in the two recall goals below; change them together.
      if (t.share(AT_60) < 95.0) worst.emplace_back(t.share(AT_60), name);
    }
  }
  // Pairs sort by share first and by name on a tie, so the lowest recall comes first.
  std::sort(worst.begin(), worst.end());
  std::printf("\nbelow 95%% at 60 (%zu families), worst first:\n ", worst.size());
  for (std::size_t i = 0; i < worst.size(); ++i) {
    std::printf(" %s %.0f%%%s", worst[i].second.c_str(), worst[i].first, i + 1 < worst.size() ? "," : "\n");
    // Starts a new line after every eighth family, unless that was the last one, which has already
    // ended the line itself.
    if (i % 8 == 7 && i + 1 < worst.size()) std::printf("\n ");
  }
  print_goal("secrets found whole at 60", secrets.share(AT_60), ">=", 95);
  print_goal("personal data found whole at 60", pii.share(AT_60), ">=", 95);
  print_goal("near-misses flagged at 60", near.share(AT_60), "<=", 10);
  if (!misses.empty()) {
    std::printf("\nfailures at 60 (first %zu per family)\n", verbose);
    for (const std::string& m : misses) std::printf("%s\n", m.c_str());
  }
  return 0;
}
