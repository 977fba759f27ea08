// token_shapes
//
// Recall on token shapes that other people chose: the lengths, alphabets and
// prefixes that public secret scanners' rule tables and pattern tests use for
// their positive examples, filled with fresh random characters (nothing here
// is copied from them). Each value is pasted into a sentence and into
// assignments of several languages; a value counts when one finding covers it
// whole. Near-misses (a character short or long, the wrong alphabet) are
// pasted the same way and count as flagged when any finding touches them.
// Prints figures; never passes or fails.
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fake_tokens.hpp"
#include "quillet/core/detect.hpp"

namespace {

using quillet::testing::TokenTemplate;

constexpr quillet::core::Sensitivity LEVELS[] = {20, 60, 80};

// Shapes of positive examples, in the template language of fake_tokens.
const std::vector<TokenTemplate> POSITIVES = {
    {"AWS", "", "AKIA{U:16}"}, {"AWS", "", "ASIA{U:16}"}, {"AWS", "", "A3TX{U:16}"},
    {"Adobe", "", "p8e-{a:32}"}, {"Age", "", "AGE-SECRET-KEY-1{e:58}"}, {"Alibaba", "", "LTAI{a:20}"},
    {"Atlassian", "", "ATATT3{q:186}"}, {"Authress", "", "sc_{z:10}.{z:5}.acc_{z:20}.{b:40}"},
    {"Azure", "", "{a:3}8Q~{a:34}"}, {"ClickHouse", "", "4b1d{a:38}"}, {"Clojars", "", "CLOJARS_{a:60}"},
    {"Cloudflare", "", "v1.0-{h:24}-{h:146}"}, {"Databricks", "", "dapi{h:32}"}, {"Databricks", "", "dapi{h:32}-2"},
    {"DigitalOcean", "", "dop_v1_{h:64}"}, {"DigitalOcean", "", "doo_v1_{h:64}"}, {"DigitalOcean", "", "dor_v1_{h:64}"},
    {"Doppler", "", "dp.pt.{a:43}"}, {"Duffel", "", "duffel_test_{q:43}"}, {"Duffel", "", "duffel_live_{q:43}"},
    {"Dynatrace", "", "dt0c01.{a:24}.{a:64}"}, {"EasyPost", "", "EZAK{a:54}"}, {"EasyPost", "", "EZTK{a:54}"},
    {"Meta", "", "EAAM{a:120}"}, {"Meta", "", "EAAC{a:110}"}, {"Meta", "", "{d:16}|{b:32}"},
    {"Flutterwave", "", "FLWSECK_TEST-{h:12}"}, {"Flutterwave", "", "FLWPUBK_TEST-{h:32}-X"},
    {"Flutterwave", "", "FLWSECK_TEST-{h:32}-X"}, {"Fly.io", "", "fo1_{b:43}"}, {"Fly.io", "", "fm2_{B:200}"},
    {"Frame.io", "", "fio-u-{q:64}"}, {"Google", "", "AIza{b:35}"}, {"GitHub", "", "ghp_{a:36}"},
    {"GitHub", "", "gho_{a:36}"}, {"GitHub", "", "ghu_{a:36}"}, {"GitHub", "", "ghs_{a:36}"}, {"GitHub", "", "ghr_{a:36}"},
    {"GitHub", "", "github_pat_{w:82}"}, {"GitLab", "", "glcbt-{a:3}_{b:20}"}, {"GitLab", "", "gldt-{b:20}"},
    {"GitLab", "", "glffct-{b:20}"}, {"GitLab", "", "glft-{b:20}"}, {"GitLab", "", "glimt-{b:25}"},
    {"GitLab", "", "glagent-{b:50}"}, {"GitLab", "", "gloas-{b:64}"}, {"GitLab", "", "glpat-{b:20}"},
    {"GitLab", "", "glpat-{b:40}.01{z:7}"}, {"GitLab", "", "glptt-{h:40}"}, {"GitLab", "", "GR1348941{b:20}"},
    {"GitLab", "", "glrt-{b:20}"}, {"GitLab", "", "glrt-t1_{b:30}.01{z:7}"}, {"GitLab", "", "glsoat-{b:20}"},
    {"GitLab", "", "_gitlab_session=[[{z:32}]]"}, {"Grafana", "", "eyJrIjoi{a:80}"}, {"Grafana", "", "glc_{B:40}"},
    {"Grafana", "", "glsa_{a:32}_{h:8}"}, {"Harness", "", "pat.{b:22}.{a:24}.{a:20}"},
    {"Harness", "", "sat.{b:22}.{a:24}.{a:20}"}, {"Terraform", "", "{z:14}.atlasv1.{q:65}"},
    {"Hugging Face", "", "hf_{L:34}"}, {"Hugging Face", "", "api_org_{L:34}"}, {"Infracost", "", "ico-{a:32}"},
    {"Intra42", "", "s-s4t2ud-{h:64}"}, {"JWT", "", "ZXlKaGJHY2lPaU{B:60}"}, {"MaxMind", "", "{a:6}_{a:29}_mmk"},
    {"Mailgun", "", "key-{h:32}"}, {"Mailgun", "", "pubkey-{h:32}"}, {"Mailgun", "", "{h:32}-{h:8}-{h:8}"},
    {"Microsoft Teams", "",
     "https://{z:8}.webhook.office.com/webhookb2/{z:8}-{z:4}-{z:4}-{z:4}-{z:12}@{z:8}-{z:4}-{z:4}-{z:4}-{z:12}/"
     "IncomingWebhook/{z:32}/{z:8}-{z:4}-{z:4}-{z:4}-{z:12}"},
    {"New Relic", "", "NRJS-{h:19}"}, {"New Relic", "", "NRII-{z:32}"}, {"New Relic", "", "NRAK-{a:27}"},
    {"npm", "", "npm_{a:36}"}, {"OpenAI", "", "sk-proj-{b:74}T3BlbkFJ{b:74}"}, {"OpenAI", "", "sk-{a:20}T3BlbkFJ{a:20}"},
    {"OpenAI", "", "sk-svcacct-{b:58}T3BlbkFJ{b:58}"}, {"OpenShift", "", "sha256~{b:43}"},
    {"PlanetScale", "", "pscale_tkn_{b:32}"}, {"PlanetScale", "", "pscale_oauth_{b:40}"},
    {"PlanetScale", "", "pscale_pw_{b:50}"}, {"Postman", "", "PMAK-{h:24}-{h:34}"}, {"Prefect", "", "pnu_{a:36}"},
    {"Pulumi", "", "pul-{h:40}"}, {"PyPI", "", "pypi-AgEIcHlwaS5vcmc{b:60}"}, {"ReadMe", "", "rdme_{z:70}"},
    {"RubyGems", "", "rubygems_{h:48}"}, {"Scalingo", "", "tk-us-{b:48}"}, {"SendGrid", "", "SG.{b:22}.{b:43}"},
    {"SendGrid", "", "SG.{q:66}"}, {"Brevo", "", "xkeysib-{h:64}-{a:16}"}, {"Sentry", "", "sntryu_{h:64}"},
    {"Sentry", "", "sntrys_eyJpYXQiO{B:40}LCJyZWdpb25fdXJs{B:40}_{B:43}"}, {"SettleMint", "", "sm_aat_{a:16}"},
    {"SettleMint", "", "sm_pat_{a:16}"}, {"SettleMint", "", "sm_sat_{a:16}"}, {"Shippo", "", "shippo_live_{X:40}"},
    {"Shippo", "", "shippo_test_{h:40}"}, {"Shopify", "", "shpat_{X:32}"}, {"Shopify", "", "shpca_{X:32}"},
    {"Shopify", "", "shppa_{X:32}"}, {"Shopify", "", "shpss_{X:32}"},
    {"Sidekiq", "", "https://[[{h:8}:{h:8}]]@gems.contribsys.com/"},
    {"Sidekiq", "", "BUNDLE_ENTERPRISE__CONTRIBSYS__COM=[[{h:8}:{h:8}]]"}, {"Slack", "", "xapp-1-{U:11}-{d:13}-{z:64}"},
    {"Slack", "", "xoxb-{d:12}-{d:12}-{a:24}"}, {"Slack", "", "xoxe.xoxp-1-{U:164}"}, {"Slack", "", "xoxe-1-{U:146}"},
    {"Slack", "", "xoxb-{d:10}-{a:24}"}, {"Slack", "", "xoxs-{d:10}-{d:10}-{d:10}-{h:64}"}, {"Slack", "", "xoxa-2-{a:30}"},
    {"Slack", "", "xoxp-{d:12}-{d:12}-{d:12}-{a:32}"}, {"Slack", "", "https://hooks.slack.com/services/{B:44}"},
    {"Slack", "", "https://hooks.slack.com/services/T{U:10}/B{U:10}/{a:24}"},
    {"Slack", "", "hooks.slack.com/workflows/{B:50}"}, {"Sourcegraph", "", "sgp_{X:16}_{X:40}"},
    {"Sourcegraph", "", "sgp_local_{h:40}"}, {"Sourcegraph", "", "sgp_{X:40}"}, {"Square", "", "EAAA{b:60}"},
    {"Square", "", "sq0atp-{b:22}"}, {"Stripe", "", "sk_live_{a:24}"}, {"Stripe", "", "rk_prod_{a:40}"},
    {"Stripe", "", "sk_test_{a:99}"}, {"Twilio", "", "SK{X:32}"}, {"Typeform", "", "tfp_{q:59}"},
    {"Vault", "", "hvb.{b:150}"}, {"Vault", "", "hvs.{b:100}"}, {"Vault", "", "s.{a:20}9{a:3}"},
    {"Yandex", "", "t1.{b:40}.{b:86}"}, {"Yandex", "", "AQVN{b:36}"}, {"Yandex", "", "YC{b:38}"},
    {"Langfuse", "", "sk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"}, {"Langfuse", "", "pk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"},
    {"Photoroom", "", "sk_pr_default_{h:40}"}, {"Photoroom", "", "sandbox_sk_pr_{z:8}_{h:40}"},
    {"Alchemy", "", "alcht_{a:30}"}, {"Octopus Deploy", "", "API-{U:26}"}, {"Octopus Deploy", "", "API-{U:32}"},
    {"Airtable", "", "oaa{a:14}.v1.{b:200}.{h:64}"}, {"Anthropic", "", "sk-ant-oat01-{b:95}"},
    {"Anthropic", "", "sk-ant-api03-{b:93}AA"}, {"Anthropic", "", "sk-ant-admin01-{b:93}AA"},
    {"CAST AI", "", "castai_v1_{a:64}_{a:8}"}, {"Adyen", "", "AQE{z:5}.{q:60}"}, {"Chargebee", "", "test_{a:32}"},
    {"1Password", "", "ops_eyJ{B:250}"}, {"Mapbox", "", "pk.{a:60}.{a:22}"}, {"Mapbox", "", "pk.eyJ{b:60}.{b:22}"},
    {"Telegram", "", "{d:10}:AA{b:33}"}, {"Telegram", "", "{d:9}:A{b:34}"}, {"Groq", "", "gsk_{a:52}"},
    {"Perplexity", "", "pplx-{a:48}"}, {"xAI", "", "xai-{a:80}"}, {"Deno", "", "ddp_{a:36}"},
    {"NVIDIA", "", "nvapi-{b:64}"}, {"Zuplo", "", "zpka_{h:32}_{h:8}"},
    {"DeepL", "", "{h:8}-{h:4}-{h:4}-{h:4}-{h:12}:fx"}, {"Rootly", "", "rootly_{h:64}"},
    {"Salesforce", "", "00D{a:15}!{a:96}"}, {"LaunchDarkly", "", "mob-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"},
};

// A character short or long, the wrong alphabet or case, the wrong separator.
const std::vector<TokenTemplate> NEAR_MISSES = {
    {"Google", "", "AIza{b:34}"}, {"Google", "", "AIza{a:36}"}, {"Databricks", "", "dapi{h:31}"},
    {"Databricks", "", "dapi{H:32}"}, {"Mailchimp", "", "{h:32}-us{d:3}"}, {"Mailchimp", "", "{h:31}-us12"},
    {"Cloudflare", "", "v1.0-{h:24}-{h:145}"}, {"Cloudflare", "", "v1.0-{h:23}-{h:146}"},
    {"DigitalOcean", "", "dop_v1_{h:63}"}, {"DigitalOcean", "", "dop_v1_{H:64}"}, {"GitHub", "", "ghp_{a:35}"},
    {"SendGrid", "", "SG.{b:22}.{b:42}"}, {"AWS", "", "AKIA{U:15}"}, {"Age", "", "AGE-SECRET-KEY-1{e:57}"},
    {"Anthropic", "", "sk-ant-api03-{b:92}AA"}, {"GitLab", "", "glpat-{b:19}"}, {"Shopify", "", "shpat_{h:31}"},
    {"Hugging Face", "", "hf_{L:33}"}, {"EasyPost", "", "EZAK{a:53}"}, {"Octopus Deploy", "", "API-{U:25}"},
    {"Langfuse", "", "sk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"}, {"Postman", "", "PMAK-{h:24}-{h:33}"},
    {"Pulumi", "", "pul-{h:39}"}, {"RubyGems", "", "rubygems_{h:47}"}, {"Slack", "", "xoxb-{d:3}-{a:4}"},
    {"Doppler", "", "dp.pt.{a:42}"}, {"Shippo", "", "shippo_live_{h:39}"}, {"Twilio", "", "SK{h:31}"},
    {"Stripe", "", "sk_live_{a:5}"}, {"Linear", "", "lin_api_{a:39}"}, {"Sentry", "", "sntryu_{h:63}"},
    {"Dynatrace", "", "dt0c01.{U:23}.{U:64}"}, {"npm", "", "npm_{a:35}"}, {"Groq", "", "gsk_{a:51}"},
    {"Infracost", "", "ico-{a:31}"}, {"Grafana", "", "glsa_{a:32}_{h:7}"}, {"Prefect", "", "pnu_{a:35}"},
    {"Mapbox", "", "pk.{a:59}.{a:22}"}, {"Notion", "", "ntn_{d:11}{a:34}"}, {"Replicate", "", "r8_{a:36}"},
};

// Contexts: a sentence and assignments in several languages and formats.
constexpr std::string_view CONTEXTS[][2] = {
    {"the service answered once we used ", " as the value."},
    {"SERVICE_VALUE = \"", "\""},
    {"service_value: '", "'"},
    {"{\"serviceValue\": \"", "\"}"},
    {"serviceValue := `", "`"},
    {"export SERVICE_VALUE=", "\n"},
    {"<serviceValue>", "</serviceValue>"},
    {"$service['value'] = '", "';"},
};

struct Tally {
  int samples = 0;
  int found[3] = {0, 0, 0};
};

// Whether one finding covers [start, end) whole (covers), or any touches it.
bool covered(const std::vector<quillet::core::Finding>& findings, std::size_t start, std::size_t end) {
  for (const auto& f : findings) {
    if (f.start <= start && f.end >= end) return true;
  }
  return false;
}

bool touched(const std::vector<quillet::core::Finding>& findings, std::size_t start, std::size_t end) {
  for (const auto& f : findings) {
    if (f.start < end && f.end > start) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::mt19937_64 rng(20261218);
  Tally positives;
  std::vector<std::string> missed_at_60;
  for (const auto& t : POSITIVES) {
    for (const auto& context : CONTEXTS) {
      const auto token = quillet::testing::make_token(t, rng);
      const std::string text = std::string(context[0]) + token.text + std::string(context[1]);
      const std::size_t start = context[0].size() + token.secret_start;
      const std::size_t end = context[0].size() + token.secret_end;
      ++positives.samples;
      for (int level = 0; level < 3; ++level) {
        if (covered(quillet::core::scan_text(text, LEVELS[level], {}), start, end)) {
          ++positives.found[level];
        } else if (level == 1) {
          missed_at_60.push_back(std::string(t.family) + ": " + text);
        }
      }
    }
  }
  int near_misses = 0;
  int flagged = 0;
  std::vector<std::string> flagged_texts;
  for (const auto& t : NEAR_MISSES) {
    for (const auto& context : CONTEXTS) {
      const auto token = quillet::testing::make_token(t, rng);
      const std::string text = std::string(context[0]) + token.text + std::string(context[1]);
      ++near_misses;
      if (touched(quillet::core::scan_text(text, 60, {}), context[0].size(), context[0].size() + token.text.size())) {
        ++flagged;
        flagged_texts.push_back(std::string(t.family) + ": " + text);
      }
    }
  }
  std::printf("%zu shapes x %zu contexts = %d samples\n", POSITIVES.size(), std::size(CONTEXTS), positives.samples);
  std::printf("found whole: at 20 %.1f%%, at 60 %.1f%%, at 80 %.1f%%\n", 100.0 * positives.found[0] / positives.samples,
              100.0 * positives.found[1] / positives.samples, 100.0 * positives.found[2] / positives.samples);
  std::printf("near-misses flagged at 60: %d of %d (%.1f%%)\n", flagged, near_misses, 100.0 * flagged / near_misses);
  // --list names every miss and every flagged near-miss.
  const bool verbose = argc > 1 && std::string_view(argv[1]) == "--list";
  if (verbose) {
    for (const auto& s : missed_at_60) std::printf("missed at 60  %s\n", s.c_str());
    for (const auto& s : flagged_texts) std::printf("flagged       %s\n", s.c_str());
  }
  return 0;
}
