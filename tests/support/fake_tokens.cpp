#include "fake_tokens.hpp"

#include <array>
#include <cstdint>

namespace quillet::testing {
namespace {

std::string_view alphabet(char cls) {
  switch (cls) {
    case 'd': return "0123456789";
    case 'h': return "0123456789abcdef";
    case 'H': return "0123456789ABCDEF";
    case 'a': return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    case 'l': return "abcdefghijklmnopqrstuvwxyz";
    case 'u': return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case 'z': return "abcdefghijklmnopqrstuvwxyz0123456789";
    case 'U': return "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    case 'b': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    case 'B': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    case '3': return "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    case 'e': return "QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L";  // bech32, upper case
    case 'L': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    default: return "x";
  }
}

constexpr std::string_view BASE62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::uint32_t crc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : data) {
    c ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Fills the template; `pick` gives the character for a class.
template <class Pick>
FakeToken expand(const TokenTemplate& t, Pick pick) {
  FakeToken out{t.family, t.kind, {}, 0, std::string::npos};
  bool marked = false;
  const std::string_view p = t.pattern;
  for (std::size_t i = 0; i < p.size();) {
    if (p.substr(i, 2) == "[[") {
      out.secret_start = out.text.size();
      marked = true;
      i += 2;
    } else if (p.substr(i, 2) == "]]") {
      out.secret_end = out.text.size();
      i += 2;
    } else if (p.substr(i, 5) == "{crc}") {
      std::string body;
      for (int k = 0; k < 30; ++k) body += pick('a');
      std::uint32_t value = crc32(body);
      std::string check(6, '0');
      for (std::size_t k = 6; k-- > 0 && value > 0;) {
        check[k] = BASE62[value % 62];
        value /= 62;
      }
      out.text += body + check;
      i += 5;
    } else if (p[i] == '{') {
      const std::size_t close = p.find('}', i);
      const char cls = p[i + 1];
      const int count = std::stoi(std::string(p.substr(i + 3, close - i - 3)));
      for (int k = 0; k < count; ++k) out.text += pick(cls);
      i = close + 1;
    } else {
      out.text += p[i++];
    }
  }
  if (!marked) out.secret_start = 0;
  if (out.secret_end == std::string::npos) out.secret_end = out.text.size();
  return out;
}

}  // namespace

FakeToken make_token(const TokenTemplate& t, std::mt19937_64& rng) {
  return expand(t, [&](char cls) {
    const std::string_view chars = alphabet(cls);
    return chars[rng() % chars.size()];
  });
}

FakeToken make_placeholder(const TokenTemplate& t) {
  return expand(t, [](char cls) { return cls == 'd' ? '0' : cls == 'H' || cls == 'u' || cls == 'U' || cls == '3' ? 'X' : 'x'; });
}

// Written from each provider's documentation of its token format.
const std::vector<TokenTemplate>& token_templates() {
  static const std::vector<TokenTemplate> TEMPLATES = {
      {"AWS", "access key id", "AKIA{3:16}"},
      {"AWS", "temporary access key id", "ASIA{3:16}"},
      {"AWS", "secret access key", "aws_secret_access_key = [[{B:40}]]"},
      {"AWS", "session token", "IQoJb3JpZ2luX2Vj{B:200}"},
      {"Google", "API key", "AIza{b:35}"},
      {"Google", "OAuth client secret", "GOCSPX-{b:28}"},
      {"Google", "OAuth access token", "ya29.{b:60}"},
      {"Firebase", "Cloud Messaging server key", "AAAA{b:7}:APA91b{b:134}"},
      {"Azure", "AD client secret", "client secret [[{a:3}8Q~{a:34}]]"},
      {"Azure", "storage account key", "AccountKey=[[{B:86}==]]"},
      {"Alibaba Cloud", "access key id", "LTAI{a:20}"},
      {"Tencent Cloud", "secret id", "AKID{a:32}"},
      {"Yandex Cloud", "API key", "AQVN{b:36}"},
      {"DigitalOcean", "personal access token", "dop_v1_{h:64}"},
      {"DigitalOcean", "OAuth token", "doo_v1_{h:64}"},
      {"Heroku", "API key", "HRKU-AA{b:58}"},
      {"Fly.io", "access token", "fo1_{b:43}"},
      {"Render", "API key", "rnd_{a:32}"},
      {"Netlify", "personal access token", "nfp_{a:36}"},
      {"Cloudflare", "origin CA key", "v1.0-{h:24}-{h:146}"},
      {"Supabase", "personal access token", "sbp_{h:40}"},
      {"PlanetScale", "service token", "pscale_tkn_{a:43}"},
      {"Pulumi", "access token", "pul-{h:40}"},
      {"Terraform Cloud", "API token", "{a:14}.atlasv1.{a:67}"},
      {"HashiCorp Vault", "service token", "hvs.{b:90}"},
      {"HashiCorp Vault", "batch token", "hvb.{b:120}"},
      {"HashiCorp Vault", "legacy service token", "s.{a:24}"},
      {"Doppler", "personal token", "dp.pt.{a:43}"},
      {"Doppler", "service token", "dp.st.prd.{a:40}"},
      {"Doppler", "service account token", "dp.sa.{a:43}"},
      {"Doppler", "CLI token", "dp.ct.{a:43}"},
      {"Tailscale", "auth key", "tskey-auth-{a:12}-{a:32}"},
      {"Age", "secret key", "AGE-SECRET-KEY-1{e:58}"},
      {"1Password", "service account token", "ops_eyJ{b:250}"},
      {"GitHub", "personal access token", "ghp_{crc}"},
      {"GitHub", "OAuth access token", "gho_{crc}"},
      {"GitHub", "user-to-server token", "ghu_{crc}"},
      {"GitHub", "server-to-server token", "ghs_{crc}"},
      {"GitHub", "refresh token", "ghr_{crc}"},
      {"GitHub", "fine-grained personal access token", "github_pat_{a:22}_{a:59}"},
      {"GitLab", "personal access token", "glpat-{b:20}"},
      {"GitLab", "runner authentication token", "glrt-{b:20}"},
      {"GitLab", "pipeline trigger token", "glptt-{h:40}"},
      {"GitLab", "deploy token", "gldt-{b:20}"},
      {"GitLab", "runner registration token", "GR1348941{b:20}"},
      {"Bitbucket", "app password", "ATBB{a:32}"},
      {"npm", "access token", "npm_{crc}"},
      {"PyPI", "API token", "pypi-AgEIcHlwaS5vcmc{b:70}"},
      {"RubyGems", "API key", "rubygems_{h:48}"},
      {"NuGet", "API key", "oy2{z:43}"},
      {"Docker Hub", "personal access token", "dckr_pat_{b:27}"},
      {"JFrog", "API key", "AKCp{a:69}"},
      {"CircleCI", "personal token", "CCIPAT_{a:22}_{h:40}"},
      {"Buildkite", "API token", "bkua_{h:40}"},
      {"SonarQube", "user token", "squ_{h:40}"},
      {"Postman", "API key", "PMAK-{h:24}-{h:34}"},
      {"Grafana", "cloud API token", "glc_{B:48}"},
      {"Grafana", "service account token", "glsa_{a:32}_{h:8}"},
      {"Sentry", "user auth token", "sntryu_{h:64}"},
      {"Sentry", "DSN", "https://{h:32}@o{d:6}.ingest.sentry.io/{d:7}"},
      {"New Relic", "user API key", "NRAK-{U:27}"},
      {"New Relic", "license key", "{h:36}NRAL"},
      {"Dynatrace", "API token", "dt0c01.{U:24}.{U:64}"},
      {"Linear", "API key", "lin_api_{a:40}"},
      {"Atlassian", "API token", "ATATT3{b:186}"},
      {"Notion", "integration token", "ntn_{d:11}{a:35}"},
      {"Airtable", "personal access token", "pat{a:14}.{h:64}"},
      {"Asana", "personal access token", "2/{d:16}:{h:32}"},
      {"Figma", "personal access token", "figd_{b:40}"},
      {"Contentful", "personal access token", "CFPAT-{b:43}"},
      {"HubSpot", "private app token", "pat-na1-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"},
      {"Slack", "bot token", "xoxb-{d:12}-{d:13}-{a:24}"},
      {"Slack", "user token", "xoxp-{d:12}-{d:12}-{d:13}-{h:32}"},
      {"Slack", "app-level token", "xapp-1-A{U:10}-{d:13}-{h:64}"},
      {"Slack", "configuration token", "xoxe.xoxp-1-{a:160}"},
      {"Slack", "refresh token", "xoxe-1-{a:146}"},
      {"Slack", "incoming webhook", "https://hooks.slack.com/services/T{U:10}/B{U:10}/{a:24}"},
      {"Discord", "webhook", "https://discord.com/api/webhooks/{d:19}/{b:68}"},
      {"Discord", "bot token", "M{b:25}.{b:6}.{b:38}"},
      {"Telegram", "bot token", "{d:10}:AA{b:33}"},
      {"Microsoft Teams", "incoming webhook",
       "https://contoso.webhook.office.com/webhookb2/{h:8}-{h:4}-{h:4}-{h:4}-{h:12}@{h:8}-{h:4}-{h:4}-{h:4}-{h:12}/IncomingWebhook/{h:32}/{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"},
      {"SendGrid", "API key", "SG.{b:22}.{b:43}"},
      {"Mailgun", "API key", "key-{z:32}"},
      {"Mailchimp", "API key", "{h:32}-us{d:2}"},
      {"Brevo", "API key", "xkeysib-{h:64}-{a:16}"},
      {"Twilio", "API key", "SK{h:32}"},
      {"Twilio", "account SID", "AC{h:32}"},
      {"Stripe", "live secret key", "sk_live_{a:99}"},
      {"Stripe", "test secret key", "sk_test_{a:24}"},
      {"Stripe", "live restricted key", "rk_live_{a:99}"},
      {"Stripe", "webhook signing secret", "whsec_{a:32}"},
      {"Square", "access token", "EAAA{b:60}"},
      {"Square", "OAuth secret", "sq0csp-{b:43}"},
      {"Shopify", "admin API access token", "shpat_{h:32}"},
      {"Shopify", "shared secret", "shpss_{h:32}"},
      {"Flutterwave", "secret key", "FLWSECK-{h:32}-X"},
      {"Razorpay", "key id", "rzp_live_{a:14}"},
      {"Plaid", "access token", "access-production-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"},
      {"EasyPost", "API key", "EZAK{a:54}"},
      {"OpenAI", "project API key", "sk-proj-{b:156}"},
      {"OpenAI", "service account key", "sk-svcacct-{b:156}"},
      {"OpenAI", "legacy API key", "sk-{a:20}T3BlbkFJ{a:20}"},
      {"Anthropic", "API key", "sk-ant-api03-{b:93}AA"},
      {"Hugging Face", "access token", "hf_{L:34}"},
      {"Hugging Face", "organization API token", "api_org_{L:34}"},
      {"Groq", "API key", "gsk_{a:52}"},
      {"Replicate", "API token", "r8_{a:37}"},
      {"Perplexity", "API key", "pplx-{a:48}"},
      {"xAI", "API key", "xai-{a:80}"},
      {"OpenRouter", "API key", "sk-or-v1-{h:64}"},
      {"LangSmith", "API key", "lsv2_pt_{h:32}_{h:10}"},
      {"Databricks", "access token", "dapi{h:32}"},
      {"Mapbox", "public token", "pk.eyJ{b:60}.{b:22}"},
      {"Mapbox", "secret token", "sk.eyJ{b:60}.{b:22}"},
      {"Meta", "user access token", "EAACEdEose0cBA{a:150}"},
      {"X", "bearer token", "AAAAAAAAAAAAAAAAAAAAA{a:80}"},
      {"Dropbox", "short-lived access token", "sl.{b:135}"},
      {"HTTP", "bearer token", "Authorization: Bearer [[{b:40}]]"},
      {"Django", "secret key", "SECRET_KEY = '[[django-insecure-{z:50}]]'"},
      {"Datadog", "API key", "DD_API_KEY=[[{h:32}]]"},
  };
  return TEMPLATES;
}

}  // namespace quillet::testing
