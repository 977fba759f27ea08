#!/usr/bin/python3
"""Writes the public-example test set that bench/public_recall reads.

Every sample is written afresh from published facts: the token shapes of
public secret scanners' rule tables (prefix, length, alphabet), the ways
people assign a value in many languages and config formats, the written
forms of phone numbers, cards, IBANs, social security numbers and addresses
of many countries, and look-alikes that must not be reported. Nothing here
was tuned to the engine; values are random with a fixed seed.

Output: one sample per line, tab-separated and escaped (\\t \\n \\r \\\\):
  kind  family  source  start  end  text
kind is "secret", "pii" or "near"; [start, end) is the byte span in the
UTF-8 text that must be found whole (for "near", the span that must not be
reported).

Usage: public_examples.py [--seed N] [--per-family N] OUTPUT
"""
import argparse
import base64
import json
import random
import string
import sys
import urllib.parse
import zlib

LOWER = string.ascii_lowercase
UPPER = string.ascii_uppercase
DIGITS = string.digits
HEX = "0123456789abcdef"
HEXU = "0123456789ABCDEF"
ALNUM = LOWER + UPPER + DIGITS
LOWNUM = LOWER + DIGITS
UPNUM = UPPER + DIGITS
URLSAFE = ALNUM + "-_"
B64 = ALNUM + "+/"
BECH32 = "QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L"

R = random.Random()


def rnd(alphabet, n):
    return "".join(R.choice(alphabet) for _ in range(n))


def mixed(alphabet, n):
    """A random run that holds a digit and a letter when the alphabet has both."""
    while True:
        s = rnd(alphabet, n)
        has_d = any(c.isdigit() for c in s) or not any(c.isdigit() for c in alphabet)
        has_a = any(c.isalpha() for c in s) or not any(c.isalpha() for c in alphabet)
        if has_d and has_a:
            return s


BASE62 = DIGITS + UPPER + LOWER


def checksummed_token(prefix):
    """GitHub's and npm's published token format: 30 random base62
    characters, then the CRC32 of those in base62, six characters wide."""
    body = mixed(ALNUM, 30)
    value = zlib.crc32(body.encode())
    check = ""
    for _ in range(6):
        check = BASE62[value % 62] + check
        value //= 62
    return prefix + body + check


def uuid4():
    h = rnd(HEX, 32)
    return f"{h[:8]}-{h[8:12]}-4{h[13:16]}-{R.choice('89ab')}{h[17:20]}-{h[20:32]}"


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def jwt():
    header = b64url(json.dumps({"alg": R.choice(["HS256", "RS256", "ES256"]), "typ": "JWT"}).encode())
    claims = {"sub": str(R.randrange(10**6, 10**9)), "name": R.choice(["Ana Ruiz", "Li Wei", "Sam Okoro"]),
              "iat": R.randrange(1500000000, 1800000000)}
    payload = b64url(json.dumps(claims).encode())
    return f"{header}.{payload}.{b64url(bytes(R.randrange(256) for _ in range(32)))}"


def pem(kind):
    body = base64.b64encode(bytes(R.randrange(256) for _ in range(R.choice([180, 300, 600])))).decode()
    lines = [body[i:i + 64] for i in range(0, len(body), 64)]
    return f"-----BEGIN {kind}-----\n" + "\n".join(lines) + f"\n-----END {kind}-----"


# ---------------------------------------------------------------- secrets
# Provider formats that carry their own prefix: (family, maker).
PREFIXED = [
    ("github", lambda: checksummed_token(R.choice(["ghp_", "gho_", "ghu_", "ghs_", "ghr_"]))),
    ("github", lambda: "github_pat_" + mixed(ALNUM, 22) + "_" + mixed(ALNUM, 59)),
    ("gitlab", lambda: "glpat-" + mixed(URLSAFE, 20)),
    ("gitlab", lambda: "glptt-" + rnd(HEX, 40)),
    ("gitlab", lambda: "GR1348941" + mixed(URLSAFE, 20)),
    ("gitlab", lambda: R.choice(["glrt-", "gldt-", "glft-", "glsoat-"]) + mixed(URLSAFE, 20)),
    ("aws", lambda: R.choice(["AKIA", "ASIA", "ABIA", "ACCA"]) + mixed(UPPER + "234567", 16)),
    ("slack", lambda: f"xoxb-{rnd(DIGITS, 12)}-{rnd(DIGITS, 13)}-{mixed(ALNUM, 24)}"),
    ("slack", lambda: f"xoxp-{rnd(DIGITS, 12)}-{rnd(DIGITS, 12)}-{rnd(DIGITS, 13)}-{rnd(HEX, 32)}"),
    ("slack", lambda: f"xapp-1-A{rnd(UPNUM, 10)}-{rnd(DIGITS, 13)}-{rnd(HEX, 64)}"),
    ("slack-webhook", lambda: f"https://hooks.slack.com/services/T{rnd(UPNUM, 8)}/B{rnd(UPNUM, 10)}/{mixed(ALNUM, 24)}"),
    ("teams-webhook", lambda: f"https://{rnd(LOWER, 8)}.webhook.office.com/webhookb2/{uuid4()}@{uuid4()}/IncomingWebhook/{rnd(HEX, 32)}/{uuid4()}"),
    ("stripe", lambda: R.choice(["sk_live_", "rk_live_", "sk_test_"]) + mixed(ALNUM, R.choice([24, 34, 99]))),
    ("openai", lambda: "sk-proj-" + mixed(URLSAFE, 74) + "T3BlbkFJ" + mixed(URLSAFE, 74)),
    ("openai", lambda: "sk-" + mixed(ALNUM, 20) + "T3BlbkFJ" + mixed(ALNUM, 20)),
    ("anthropic", lambda: R.choice(["sk-ant-api03-", "sk-ant-admin01-"]) + mixed(URLSAFE, 93) + "AA"),
    ("google", lambda: "AIza" + mixed(URLSAFE, 35)),
    ("sendgrid", lambda: "SG." + mixed(URLSAFE, 22) + "." + mixed(URLSAFE, 43)),
    ("shopify", lambda: R.choice(["shpat_", "shpca_", "shppa_", "shpss_"]) + rnd(HEX, 32)),
    ("npm", lambda: checksummed_token("npm_")),
    ("pypi", lambda: "pypi-AgEIcHlwaS5vcmc" + mixed(URLSAFE, R.choice([70, 150]))),
    ("digitalocean", lambda: R.choice(["dop_v1_", "doo_v1_", "dor_v1_"]) + rnd(HEX, 64)),
    ("databricks", lambda: "dapi" + rnd(HEX, 32)),
    ("doppler", lambda: "dp.pt." + mixed(ALNUM, 43)),
    ("dynatrace", lambda: "dt0c01." + mixed(UPNUM, 24) + "." + mixed(UPNUM, 64)),
    ("easypost", lambda: R.choice(["EZAK", "EZTK"]) + mixed(LOWNUM, 54)),
    ("age", lambda: "AGE-SECRET-KEY-1" + rnd(BECH32, 58)),
    ("huggingface", lambda: R.choice(["hf_", "api_org_"]) + rnd(LOWER + UPPER, 34)),
    ("linear", lambda: "lin_api_" + mixed(ALNUM, 40)),
    ("shippo", lambda: R.choice(["shippo_live_", "shippo_test_"]) + rnd(HEX, 40)),
    ("duffel", lambda: R.choice(["duffel_live_", "duffel_test_"]) + mixed(URLSAFE, 43)),
    ("langfuse", lambda: R.choice(["sk-lf-", "pk-lf-"]) + uuid4()),
    ("sourcegraph", lambda: "sgp_" + rnd(HEX, 16) + "_" + rnd(HEX, 40)),
    ("sourcegraph", lambda: "sgp_" + rnd(HEX, 40)),
    ("octopus", lambda: "API-" + mixed(UPNUM, 26)),
    ("airtable", lambda: "pat" + mixed(ALNUM, 14) + "." + rnd(HEX, 64)),
    ("perplexity", lambda: "pplx-" + mixed(ALNUM, 48)),
    ("pulumi", lambda: "pul-" + rnd(HEX, 40)),
    ("rubygems", lambda: "rubygems_" + rnd(HEX, 48)),
    ("sentry", lambda: "sntryu_" + rnd(HEX, 64)),
    ("postman", lambda: "PMAK-" + rnd(HEX, 24) + "-" + rnd(HEX, 34)),
    ("prefect", lambda: "pnu_" + mixed(ALNUM, 36)),
    ("planetscale", lambda: R.choice(["pscale_tkn_", "pscale_pw_", "pscale_oauth_"]) + mixed(ALNUM + "_", 43)),
    ("readme", lambda: "rdme_" + mixed(LOWNUM, 70)),
    ("sendinblue", lambda: "xkeysib-" + rnd(HEX, 64) + "-" + mixed(ALNUM, 16)),
    ("twilio", lambda: R.choice(["SK", "AC"]) + rnd(HEX, 32)),
    ("square", lambda: R.choice(["sq0atp-", "sq0csp-"]) + mixed(URLSAFE, 22 if R.random() < .5 else 43)),
    ("square", lambda: "EAAA" + mixed(URLSAFE, 60)),
    ("grafana", lambda: "glsa_" + mixed(ALNUM, 32) + "_" + rnd(HEX, 8)),
    ("grafana", lambda: "glc_" + base64.b64encode(json.dumps({"o": str(R.randrange(10**5, 10**6)), "n": "stack-" + rnd(LOWNUM, 6), "k": mixed(ALNUM, 24), "m": {"r": "prod-eu-west-0"}}).encode()).decode().rstrip("=")),
    ("hashicorp", lambda: "hvs." + mixed(URLSAFE, 95)),
    ("hashicorp", lambda: mixed(LOWNUM, 14) + ".atlasv1." + mixed(URLSAFE, 67)),
    ("infracost", lambda: "ico-" + mixed(ALNUM, 32)),
    ("frameio", lambda: "fio-u-" + mixed(URLSAFE, 64)),
    ("flutterwave", lambda: R.choice(["FLWSECK_TEST-", "FLWPUBK_TEST-", "FLWSECK-"]) + rnd(HEX, 32) + "-X"),
    ("settlemint", lambda: R.choice(["sm_pat_", "sm_aat_", "sm_sat_"]) + mixed(ALNUM, 16)),
    ("notion", lambda: "ntn_" + rnd(DIGITS, 11) + mixed(ALNUM, 35)),
    ("openshift", lambda: "sha256~" + mixed(URLSAFE, 43)),
    ("heroku", lambda: "HRKU-AA" + mixed(URLSAFE, 58)),
    ("clojars", lambda: "CLOJARS_" + mixed(LOWNUM, 60)),
    ("1password", lambda: f"A3-{rnd(UPNUM, 6)}-{rnd(UPNUM, 6)}-{rnd(UPNUM, 5)}-{rnd(UPNUM, 5)}-{rnd(UPNUM, 5)}-{rnd(UPNUM, 5)}"),
    ("artifactory", lambda: "AKCp" + mixed(ALNUM, 69)),
    ("atlassian", lambda: "ATATT3" + mixed(URLSAFE, 186)),
    ("facebook", lambda: R.choice(["EAAC", "EAAM", "EAAG"]) + mixed(ALNUM, 140)),
    ("maxmind", lambda: mixed(ALNUM, 6) + "_" + mixed(ALNUM, 29) + "_mmk"),
    ("newrelic", lambda: "NRAK-" + mixed(UPNUM, 27)),
    ("newrelic", lambda: "NRJS-" + rnd(HEX, 19)),
    ("adobe", lambda: "p8e-" + mixed(ALNUM, 32)),
    ("alibaba", lambda: "LTAI" + mixed(ALNUM, 20)),
    ("azure", lambda: mixed(ALNUM, 3) + R.choice(DIGITS) + "Q~" + mixed(ALNUM + "_~.", 34)),
    ("cloudflare", lambda: "v1.0-" + rnd(HEX, 24) + "-" + rnd(HEX, 146)),
    ("flyio", lambda: "fo1_" + mixed(URLSAFE, 43)),
    ("mailgun", lambda: "key-" + rnd(HEX, 32)),
    ("discord", lambda: mixed(URLSAFE, 24) + "." + mixed(URLSAFE, 6) + "." + mixed(URLSAFE, 38)),
    ("vault", lambda: "hvb." + mixed(URLSAFE, 150)),
    ("scalingo", lambda: "tk-us-" + mixed(URLSAFE, 48)),
    ("telegram", lambda: f"{R.randrange(10**8, 10**10)}:AA{mixed(URLSAFE, 33)}"),
    ("groq", lambda: "gsk_" + mixed(ALNUM, 20) + "WGdyb3FY" + mixed(ALNUM, 24)),
    ("tailscale", lambda: f"tskey-{R.choice(['auth', 'api', 'client'])}-k{mixed(ALNUM, 10)}CNTRL-{mixed(ALNUM, 33)}"),
    ("replicate", lambda: "r8_" + mixed(ALNUM, 37)),
    ("supabase", lambda: "sbp_" + rnd(HEX, 40)),
    ("posthog", lambda: "phx_" + mixed(ALNUM, 43)),
    ("razorpay", lambda: R.choice(["rzp_live_", "rzp_test_"]) + mixed(ALNUM, 14)),
    ("circleci", lambda: "CCIPAT_" + mixed(ALNUM, 22) + "_" + rnd(HEX, 40)),
    ("klaviyo", lambda: "pk_" + rnd(HEX, 34)),
    ("elevenlabs", lambda: "sk_" + rnd(HEX, 48)),
]

# Values that only a provider keyword next to them makes a secret:
# (provider keyword, family, maker).
KEYWORDED = [
    ("algolia", "algolia", lambda: mixed(LOWNUM, 32)),
    ("adafruit", "adafruit", lambda: mixed(LOWNUM + "_", 32)),
    ("asana", "asana", lambda: mixed(LOWNUM, 32)),
    ("bitbucket", "bitbucket", lambda: mixed(LOWNUM, 32)),
    ("bitfinex", "bitfinex", lambda: mixed(ALNUM, 43)),
    ("bittrex", "bittrex", lambda: mixed(LOWNUM, 32)),
    ("buildkite", "buildkite", lambda: "bkua_" + rnd(HEX, 40)),
    ("bannerbear", "bannerbear", lambda: mixed(ALNUM, 22) + "tt"),
    ("codecov", "codecov", lambda: uuid4()),
    ("cohere", "cohere", lambda: mixed(ALNUM, 40)),
    ("coinbase", "coinbase", lambda: mixed(LOWNUM + "_-", 64)),
    ("confluent", "confluent", lambda: mixed(UPNUM, 16)),
    ("contentful", "contentful", lambda: mixed(URLSAFE, 43)),
    ("customerio", "customerio", lambda: rnd(HEX, 20)),
    ("datadog", "datadog", lambda: rnd(HEX, 40)),
    ("discord", "discord", lambda: rnd(HEX, 64)),
    ("droneci", "droneci", lambda: mixed(ALNUM, 32)),
    ("dropbox", "dropbox", lambda: "sl." + mixed(URLSAFE, 135)),
    ("etsy", "etsy", lambda: mixed(LOWNUM, 24)),
    ("facebook", "facebook", lambda: rnd(HEX, 32)),
    ("fastly", "fastly", lambda: mixed(URLSAFE, 32)),
    ("finicity", "finicity", lambda: rnd(HEX, 32)),
    ("finnhub", "finnhub", lambda: mixed(LOWNUM, 20)),
    ("flickr", "flickr", lambda: rnd(HEX, 32)),
    ("freshbooks", "freshbooks", lambda: rnd(HEX, 64)),
    ("geoip", "maxmind", lambda: mixed(ALNUM, 16)),
    ("gitter", "gitter", lambda: rnd(HEX, 40)),
    ("heroku", "heroku", lambda: uuid4()),
    ("hubspot", "hubspot", lambda: uuid4().upper()),
    ("intercom", "intercom", lambda: mixed(URLSAFE, 59) + "="),
    ("jfrog", "jfrog", lambda: mixed(LOWNUM, 73)),
    ("kraken", "kraken", lambda: mixed(B64, 86) + "=="),
    ("kucoin", "kucoin", lambda: rnd(HEX, 24)),
    ("launchdarkly", "launchdarkly", lambda: "api-" + uuid4()),
    ("linkedin", "linkedin", lambda: mixed(LOWNUM, 14)),
    ("looker", "looker", lambda: mixed(ALNUM, 20)),
    ("mailchimp", "mailchimp", lambda: rnd(HEX, 32) + "-us" + str(R.randrange(1, 21))),
    ("mailgun", "mailgun", lambda: rnd(HEX, 32) + "-" + rnd(HEX, 8) + "-" + rnd(HEX, 8)),
    ("mapbox", "mapbox", lambda: "pk.eyJ1Ijoi" + mixed(ALNUM, 49) + "." + mixed(URLSAFE, 22)),
    ("mattermost", "mattermost", lambda: mixed(LOWNUM, 26)),
    ("meraki", "meraki", lambda: rnd(HEX, 40)),
    ("messagebird", "messagebird", lambda: mixed(ALNUM, 25)),
    ("netlify", "netlify", lambda: mixed(URLSAFE, 43)),
    ("nytimes", "nytimes", lambda: mixed(ALNUM, 32)),
    ("okta", "okta", lambda: "00" + mixed(URLSAFE, 40)),
    ("plaid", "plaid", lambda: rnd(HEX, 30)),
    ("rapidapi", "rapidapi", lambda: mixed(ALNUM, 50)),
    ("sendbird", "sendbird", lambda: rnd(HEX, 40)),
    ("sentry", "sentry", lambda: rnd(HEX, 64)),
    ("snyk", "snyk", lambda: uuid4()),
    ("squarespace", "squarespace", lambda: uuid4()),
    ("sumologic", "sumologic", lambda: mixed(ALNUM, 64)),
    ("travis", "travis", lambda: mixed(ALNUM, 22)),
    ("twitch", "twitch", lambda: mixed(LOWNUM, 30)),
    ("twitter", "twitter", lambda: mixed(ALNUM, 25)),
    ("twitter", "twitter", lambda: "A" * 22 + mixed(ALNUM + "%", 90)),
    ("vault", "vault", lambda: uuid4()),
    ("yandex", "yandex", lambda: "AQVN" + mixed(URLSAFE, 36)),
    ("zendesk", "zendesk", lambda: mixed(ALNUM, 40)),
    ("azure", "azure", lambda: base64.b64encode(bytes(R.randrange(256) for _ in range(64))).decode()),
    ("aws", "aws", lambda: mixed(B64, 40)),
    ("deepseek", "deepseek", lambda: "sk-" + rnd(HEX, 32)),
    ("mistral", "mistral", lambda: mixed(ALNUM, 32)),
    ("twilio", "twilio", lambda: rnd(HEX, 32)),
    ("pagerduty", "pagerduty", lambda: mixed(ALNUM + "+_-", 20)),
    ("openweather", "openweather", lambda: rnd(HEX, 32)),
    ("ipinfo", "ipinfo", lambda: rnd(HEX, 14)),
    ("razorpay", "razorpay", lambda: mixed(ALNUM, 24)),
]

# Generic credentials: a keyword of its own and a value that looks random.
GENERIC_KEYWORDS = ["password", "passwd", "db_password", "secret", "client_secret", "api_key", "apiKey",
                    "access_token", "auth_token", "secret_key", "private_token", "SECRET_KEY_BASE",
                    "token", "Key", "app_secret", "signing_key", "encryption_key", "license_key"]


def generic_value():
    kind = R.randrange(5)
    if kind == 0:
        return mixed(ALNUM, R.randrange(16, 41))
    if kind == 1:
        return rnd(HEX, R.choice([32, 40, 64]))
    if kind == 2:
        return uuid4()
    if kind == 3:
        return mixed(ALNUM + "!@#%^&*-_+", R.randrange(12, 25))
    return base64.b64encode(bytes(R.randrange(256) for _ in range(R.choice([24, 32, 48])))).decode()


def keyword_variants(provider):
    """How people name a variable that holds a provider's key."""
    cap = provider[0].upper() + provider[1:]
    up = provider.upper()
    return [
        f"{provider}Token", f"{provider}ApiKey", f"{provider}Key", f"{provider}Secret", f"{provider}_key",
        f"{provider}_api_key", f"{provider}_secret", f"{provider}_token", f"{up}_API_KEY", f"{up}_TOKEN",
        f"{up}_SECRET", f"{up}_AUTH", f"{cap}ApiKey", f"{provider}.api.key", f"{provider}-api-key",
        f"{provider}_access_token", f"{provider}_client_secret",
    ]


def header_name(provider):
    cap = provider[0].upper() + provider[1:]
    return R.choice([f"X-{cap}-ApiKey", f"X-{cap}-API-Key", f"X-{cap}-Token", "Authorization", "X-Api-Key"])


def to_upper_snake(name):
    out = []
    for i, c in enumerate(name):
        if c.isupper() and i and name[i - 1].islower():
            out.append("_")
        out.append("_" if c in ".-" else c.upper())
    return "".join(out)


def to_camel(name):
    parts = [p for p in name.replace("-", "_").replace(".", "_").split("_") if p]
    if not parts:
        return name
    head = parts[0].lower() if parts[0].isupper() else parts[0][0].lower() + parts[0][1:]
    return head + "".join(p[:1].upper() + p[1:].lower() for p in parts[1:])


# Assignment syntaxes: (source, template). {k} is the name as written in
# that language, {v} the value; the value is marked so its span is known.
V = "\x00"  # stands for the value while a template is filled


def syntaxes(keyword, provider):
    k_camel = to_camel(keyword)
    k_snake = to_upper_snake(keyword).lower()
    k_upper = to_upper_snake(keyword)
    header = header_name(provider) if provider else "X-Api-Key"
    return [
        ("python", f'{k_snake} = "{V}"'),
        ("python", f"settings = {{'{k_snake}': '{V}'}}"),
        ("python", f'os.environ["{k_upper}"] = "{V}"'),
        ("javascript", f"const {k_camel} = '{V}';"),
        ("javascript", f"module.exports = {{ {k_camel}: \"{V}\" }};"),
        ("typescript", f'export const {k_camel}: string = "{V}";'),
        ("go", f'{k_camel} := "{V}"'),
        ("go", f"{k_camel} := `{V}`"),
        ("go", f'var {k_camel} string = "{V}"'),
        ("go", f'client := api.New(api.Config{{{k_camel[0].upper() + k_camel[1:]}: "{V}"}})'),
        ("php", f'"{k_camel}" => "{V}",'),
        ("php", f'${k_camel} .= "{V}";'),
        ("php", f"${k_camel} = '{V}';"),
        ("php", f"define('{k_upper}', '{V}');"),
        ("java", f'System.setProperty("{k_upper}", "{V}");'),
        ("java", f'private static final String {k_upper} = "{V}";'),
        ("java-properties", f"{keyword}={V}"),
        ("ruby", f"{k_snake} = '{V}'"),
        ("ruby", f'config.{k_snake} = "{V}"'),
        ("ruby", f'ENV["{k_upper}"] = "{V}"'),
        ("csharp", f'var {k_camel} = "{V}";'),
        ("csharp", f'public const string {k_camel[0].upper() + k_camel[1:]} = @"{V}";'),
        ("kotlin", f'val {k_camel} = "{V}"'),
        ("swift", f'let {k_camel} = "{V}"'),
        ("rust", f'let {k_snake}: &str = "{V}";'),
        ("rust", f'const {k_upper}: &str = "{V}";'),
        ("c", f'#define {k_upper} "{V}"'),
        ("cpp", f'static const char* {k_snake} = "{V}";'),
        ("perl", f"my ${k_snake} = '{V}';"),
        ("lua", f'local {k_snake} = "{V}"'),
        ("shell", f"export {k_upper}={V}"),
        ("shell", f'export {k_upper}="{V}"'),
        ("shell", f"{k_upper}='{V}' ./deploy.sh"),
        ("powershell", f'$env:{k_upper} = "{V}"'),
        ("powershell", f"${k_camel} = '{V}'"),
        ("yaml", f"{k_snake}: {V}"),
        ("yaml", f'service:\n  {k_camel}: "{V}"\n  timeout: 30'),
        ("toml", f'[service]\n{k_snake} = "{V}"'),
        ("json", f'{{"{k_camel}": "{V}", "region": "eu-west-1"}}'),
        ("ini", f"[auth]\n{k_snake}={V}"),
        ("ini", f"{keyword} = {V}"),
        ("dotenv", f"{k_upper}={V}"),
        ("xml", f"<{k_camel}>{V}</{k_camel}>"),
        ("xml", f"<{k_camel}>\n  {V}\n</{k_camel}>"),
        ("xml", f'<add key="{k_camel}" value="{V}" />'),
        ("makefile", f"{k_upper} := {V}"),
        ("makefile", f"{k_upper} ::= {V}"),
        ("makefile", f"{k_upper} :::= {V}"),
        ("makefile", f"{k_upper} ?= {V}"),
        ("http-header", f"{header}: {V}"),
        ("query-string", f"https://api.example.com/v2/items?{k_snake}={V}&page=2"),
        ("dockerfile", f"ENV {k_upper}={V}"),
        ("dockerfile", f"ENV {k_upper} {V}"),
        ("terraform", f'provider "{provider or "service"}" {{\n  {k_snake} = "{V}"\n}}'),
        ("cli", f"--{k_snake.replace('_', '-')} {V}"),
        ("cli", f"--{k_snake.replace('_', '-')}={V}"),
        ("prose", f"The {keyword} is {V} for now."),
        ("markdown", f"| {keyword} | `{V}` |"),
    ]


def place(template, value):
    start = template.index(V)
    text = template.replace(V, value)
    prefix = text[:start].encode()
    return text, len(prefix), len(prefix) + len(value.encode())


class Writer:
    def __init__(self, out):
        self.out = out
        self.count = {}

    def add(self, kind, family, source, text, start, end):
        assert 0 <= start < end <= len(text.encode()), (family, text)
        esc = text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")
        self.out.write(f"{kind}\t{family}\t{source}\t{start}\t{end}\t{esc}\n")
        self.count[kind] = self.count.get(kind, 0) + 1

    def add_sub(self, kind, family, source, text, needle):
        pos = text.index(needle)
        start = len(text[:pos].encode())
        self.add(kind, family, source, text, start, start + len(needle.encode()))


def gen_secrets(w, per_family):
    by_family = {}
    for family, maker in PREFIXED:
        by_family.setdefault(family, []).append(maker)
    for family, makers in by_family.items():
        for _ in range(per_family):
            value = R.choice(makers)()
            # Prefixed tokens turn up under any name, often a generic one.
            keyword = R.choice(keyword_variants(family.split("-")[0]) + GENERIC_KEYWORDS)
            source, template = R.choice(syntaxes(keyword, family))
            text, s, e = place(template, value)
            w.add("secret", family, source, text, s, e)
    for provider, family, maker in KEYWORDED:
        for _ in range(per_family):
            value = maker()
            keyword = R.choice(keyword_variants(provider))
            source, template = R.choice(syntaxes(keyword, provider))
            text, s, e = place(template, value)
            w.add("secret", family, source, text, s, e)
    for _ in range(per_family * 3):
        keyword = R.choice(GENERIC_KEYWORDS)
        source, template = R.choice(syntaxes(keyword, ""))
        text, s, e = place(template, generic_value())
        w.add("secret", "generic-credential", source, text, s, e)
    gen_structured_secrets(w, per_family)


def password():
    return mixed(ALNUM, R.randrange(4, 8)) + R.choice("!#%&*+-_") + mixed(ALNUM, R.randrange(4, 8))


def user():
    return R.choice(["deploy", "admin", "svc_build", "checkout", "jenkins", "app"]) + str(R.randrange(1, 99))


def gen_structured_secrets(w, per_family):
    for _ in range(per_family):
        # A JWT as is, and inside base64.
        token = jwt()
        src, tpl = R.choice([("http-header", f"Authorization: Bearer {V}"), ("json", f'{{"id_token": "{V}"}}'),
                             ("cookie", f"Cookie: session={V}; Path=/"), ("prose", f"token {V} expires soon")])
        text, s, e = place(tpl, token)
        w.add("secret", "jwt", src, text, s, e)
        enc = base64.b64encode(token.encode()).decode()
        src, tpl = R.choice([("yaml", f"jwt: {V}"), ("dotenv", f"SESSION_B64={V}"), ("json", f'{{"blob": "{V}"}}')])
        text, s, e = place(tpl, enc)
        w.add("secret", "jwt-base64", src, text, s, e)

        # Docker config.json auth: base64 of user:password.
        auth = base64.b64encode(f"{user()}:{password()}".encode()).decode()
        text, s, e = place(f'{{\n  "auths": {{\n    "registry.example.com": {{\n      "auth": "{V}"\n    }}\n  }}\n}}', auth)
        w.add("secret", "docker-auth", "docker-config", text, s, e)

        # Kubernetes Secret: the base64 values of data.
        value = base64.b64encode(password().encode()).decode()
        text, s, e = place("apiVersion: v1\nkind: Secret\nmetadata:\n  name: db-credentials\ntype: Opaque\n"
                           f"data:\n  username: {base64.b64encode(user().encode()).decode()}\n  password: {V}\n", value)
        w.add("secret", "kubernetes-secret", "kubernetes", text, s, e)

        # GCP service-account JSON: the key with literal \n.
        key = pem("PRIVATE KEY").replace("\n", "\\n")
        text, s, e = place('{\n  "type": "service_account",\n  "project_id": "shop-' + rnd(LOWNUM, 6) + '",\n'
                           f'  "private_key_id": "{rnd(HEX, 40)}",\n  "private_key": "{V}\\n",\n'
                           f'  "client_email": "builder@shop.iam.gserviceaccount.com"\n}}', key)
        w.add("secret", "gcp-service-account", "json", text, s, e)

        # Private keys in PEM.
        kind = R.choice(["RSA PRIVATE KEY", "EC PRIVATE KEY", "OPENSSH PRIVATE KEY", "PRIVATE KEY", "DSA PRIVATE KEY",
                         "ENCRYPTED PRIVATE KEY"])
        block = pem(kind)
        text, s, e = place(R.choice([f"{V}\n", f"key = '''\n{V}\n'''", f"# deploy key\n{V}\n"]), block)
        w.add("secret", "private-key", "pem", text, s, e)

        # Credentials in URLs and command lines.
        pw = password()
        scheme = R.choice(["postgres", "postgresql", "mysql", "mongodb+srv", "redis", "amqp", "https", "ftp"])
        host = R.choice(["db.example.com", "10.20.30.40", "cache.internal:6379", "mq.example.org"])
        url = f"{scheme}://{user()}:{pw}@{host}/app"
        src, tpl = R.choice([("dotenv", f"DATABASE_URL={V}"), ("yaml", f"url: {V}"), ("prose", f"connect with {V} today")])
        text = tpl.replace(V, url)
        w.add_sub("secret", "url-password", src, text, pw)

        pw = password()
        text = R.choice([f"curl -u {user()}:{pw} https://api.example.com/v1/me",
                         f"curl --user '{user()}:{pw}' https://api.example.com/",
                         f'curl -s -u "{user()}:{pw}" -X POST https://ci.example.com/job/build'])
        w.add_sub("secret", "curl-user", "shell", text, pw)

        pw = mixed(ALNUM + "!#%+", 14)
        text = ("<packageSourceCredentials>\n  <feed>\n    <add key=\"Username\" value=\"" + user() + "\" />\n"
                f"    <add key=\"ClearTextPassword\" value=\"{pw}\" />\n  </feed>\n</packageSourceCredentials>")
        w.add_sub("secret", "nuget-password", "nuget-config", text, pw)

        # Azure storage connection strings and shared access signatures.
        key = base64.b64encode(bytes(R.randrange(256) for _ in range(64))).decode()
        text = (f"DefaultEndpointsProtocol=https;AccountName=shop{rnd(LOWNUM, 6)};AccountKey={key};"
                "EndpointSuffix=core.windows.net")
        w.add_sub("secret", "azure-storage", "connection-string", text, key)
        sig = urllib.parse.quote(base64.b64encode(bytes(R.randrange(256) for _ in range(32))).decode(), safe="")
        text = (f"https://shop{rnd(LOWNUM, 5)}.blob.core.windows.net/exports?sv=2022-11-02&ss=b&srt=co&sp=rl"
                f"&se=2026-01-01T00:00:00Z&spr=https&sig={sig}")
        w.add_sub("secret", "azure-storage", "sas-url", text, sig)

        secret = mixed(URLSAFE, 27)
        text = R.choice([f"CLOUDINARY_URL=cloudinary://{digits(15)}:{secret}@shop{rnd(LOWNUM, 4)}",
                         f'cloudinary.config(cloud_name="shop", api_key="{digits(15)}", api_secret="{secret}")'])
        w.add_sub("secret", "cloudinary", "url-or-call", text, secret)

        # Basic authorization and package-manager credential files.
        basic = base64.b64encode(f"{user()}:{password()}".encode()).decode()
        text = R.choice([f"Authorization: Basic {basic}", f'curl -H "Authorization: Basic {basic}" https://api.example.com/'])
        w.add_sub("secret", "basic-auth", "http-header", text, basic)
        value = R.choice([checksummed_token("npm_"), uuid4()])
        text = f"registry=https://registry.npmjs.org/\n//registry.npmjs.org/:_authToken={value}\n"
        w.add_sub("secret", "npmrc", "npmrc", text, value)
        pw = password()
        text = f"[distutils]\nindex-servers = pypi\n\n[pypi]\nusername = {user()}\npassword = {pw}\n"
        w.add_sub("secret", "pypirc", "pypirc", text, pw)

        # Jenkins keeps secrets encrypted in its XML, still secrets.
        blob = "AQAAABAAAAAQ" + base64.b64encode(bytes(R.randrange(256) for _ in range(R.choice([32, 48])))).decode()
        text = R.choice([f"<password>{{{blob}}}</password>", f"<secret>{{{blob}}}</secret>",
                         f"<apiToken>{{{blob}}}</apiToken>"])
        w.add_sub("secret", "jenkins-secret", "jenkins-xml", text, blob)

        cred = f"{rnd(HEX, 8)}:{rnd(HEX, 8)}"
        text = R.choice([f"source \"https://{cred}@gems.contribsys.com/\" do", f"BUNDLE_GEMS__CONTRIBSYS__COM={cred}"])
        w.add_sub("secret", "sidekiq", "ruby", text, cred)

        pw = mixed(ALNUM + "_-", R.randrange(10, 20))
        text = R.choice([f'resource "azurerm_sql_server" "main" {{\n  administrator_login_password = "{pw}"\n}}',
                         f'variable "db" {{\n  default = {{ password = "{pw}" }}\n}}'])
        w.add_sub("secret", "terraform-password", "terraform", text, pw)


# ---------------------------------------------------------------- personal data
def luhn_valid(number):
    total = 0
    for i, c in enumerate(reversed(number)):
        d = int(c) * (2 if i % 2 else 1)
        total += d - 9 if d > 9 else d
    return total % 10 == 0


def iban_valid(number):
    return int("".join(str(int(c, 36)) for c in number[4:] + number[:4])) % 97 == 1


def luhn_complete(prefix, length):
    body = prefix + rnd(DIGITS, length - len(prefix) - 1)
    total = 0
    for i, c in enumerate(reversed(body)):
        d = int(c)
        if i % 2 == 0:
            d *= 2
            if d > 9:
                d -= 9
        total += d
    number = body + str((10 - total % 10) % 10)
    assert luhn_valid(number), number
    return number


CARD_BRANDS = [  # brand, IIN prefixes, lengths
    ("visa", ["4"], [16, 13, 19]),
    ("mastercard", ["51", "52", "53", "54", "55", "2221", "2500", "2720"], [16]),
    ("amex", ["34", "37"], [15]),
    ("discover", ["6011", "644", "649", "65"], [16, 19]),
    ("jcb", ["3528", "3550", "3589"], [16]),
    ("diners", ["36", "300", "305", "38"], [14]),
    ("maestro", ["6759", "5018", "5020", "6304", "6761"], [12, 13, 16, 19]),
    ("unionpay", ["62"], [16, 19]),
    ("uatp", ["1"], [15]),
    ("dankort", ["5019"], [16]),
    ("mir", ["2200", "2202", "2204"], [16]),
    ("rupay", ["6521", "6522", "508", "60"], [16]),
    ("elo", ["636368", "438935", "504175", "451416"], [16]),
    ("troy", ["9792"], [16]),
    ("verve", ["506099", "506150", "650002"], [16, 19]),
]


def card_written(number, brand):
    style = R.randrange(4)
    if style == 0:
        return number
    if len(number) in (12, 13, 15) and brand != "amex":
        return number
    if brand == "amex" and len(number) == 15:
        parts = [number[:4], number[4:10], number[10:]]
    elif brand == "diners" and len(number) == 14:
        parts = [number[:4], number[4:10], number[10:]]
    else:
        parts = [number[i:i + 4] for i in range(0, len(number), 4)]
    return (" " if style in (1, 3) else "-").join(parts)


CARD_CONTEXTS = ["card number: {}", "Kreditkarte {} gültig bis 04/29", "numéro de carte {}", "CC# {}",
                 "paid with {} on Tuesday", '"pan": "{}"', "tarjeta {} caduca 11/27", "{}"]


def gen_cards(w, per_family):
    for brand, prefixes, lengths in CARD_BRANDS:
        for _ in range(per_family):
            number = luhn_complete(R.choice(prefixes), R.choice(lengths))
            written = card_written(number, brand)
            text = R.choice(CARD_CONTEXTS).format(written)
            w.add_sub("pii", "card-" + brand, "card", text, written)


# IBAN country structures from the published registry: country, BBAN
# pieces as (count, class) with n digits, a upper letters, c alphanumerics.
IBAN_FORMATS = {
    "DE": "8n10n", "FR": "5n5n11c2n", "GB": "4a6n8n", "ES": "4n4n1n1n10n", "IT": "1a5n5n12c", "NL": "4a10n",
    "BE": "3n7n2n", "CH": "5n12c", "AT": "5n11n", "PL": "8n16n", "PT": "4n4n11n2n", "IE": "4a6n8n",
    "SE": "3n16n1n", "NO": "4n6n1n", "DK": "4n9n1n", "FI": "3n11n", "LU": "3n13c", "AL": "8n16c",
    "VG": "4a16n", "RS": "3n13n2n", "MT": "4a5n18c", "CY": "3n5n16c", "GR": "3n4n16c", "HU": "3n4n1n15n1n",
    "CZ": "4n6n10n", "SK": "4n6n10n", "RO": "4a16c", "BG": "4a4n2n8c", "HR": "7n10n", "SI": "5n8n2n",
    "LT": "5n11n", "LV": "4a13c", "EE": "2n2n11n1n", "SA": "2n18c", "AE": "3n16n", "TR": "5n1n16c",
    "BR": "8n5n10n1a1c", "KZ": "3n13c", "QA": "4a21c", "MU": "4a2n2n12n3n3a", "JO": "4a4n18c", "LI": "5n12c",
    "IS": "4n2n6n10n", "GI": "4a15c", "MC": "5n5n11c2n", "SM": "1a5n5n12c", "PK": "4a16c", "KW": "4a22c",
}


def iban(country):
    import re
    bban = ""
    for count, cls in re.findall(r"(\d+)([nac])", IBAN_FORMATS[country]):
        alphabet = {"n": DIGITS, "a": UPPER, "c": UPNUM}[cls]
        bban += rnd(alphabet, int(count))
    check = 98 - int("".join(str(int(c, 36)) for c in bban + country + "00")) % 97
    number = f"{country}{check:02d}{bban}"
    assert iban_valid(number), number
    return number


def iban_written(number):
    style = R.random()
    if style < 0.35:
        return number
    parts = [number[i:i + 4] for i in range(0, len(number), 4)]
    return ("-" if style > 0.85 else " ").join(parts)


IBAN_CONTEXTS = ["IBAN: {}", "Bitte überweisen Sie auf {} bis Freitag.", "IBAN {} ALL CAPS FOLLOW", "iban={}",
                 "Compte : {}", "{}", "<IBAN>{}</IBAN>"]


def gen_ibans(w, per_country):
    for country in IBAN_FORMATS:
        for _ in range(per_country):
            written = iban_written(iban(country))
            text = R.choice(IBAN_CONTEXTS).format(written)
            w.add_sub("pii", "iban", "iban-" + country, text, written)


def digits(n):
    return rnd(DIGITS, n)


# Phone numbers as each country writes them: country, maker of the written
# number (trailing digits random inside ranges that are assigned).
PHONES = [
    ("US", lambda: R.choice([f"(415) 555-{digits(4)}", f"415-555-{digits(4)}", f"(212)555-{digits(4)}",
                             f"+1 650 253 {digits(4)}", f"1-800-555-{digits(4)}", f"+1-202-555-{digits(4)}"])),
    ("CA", lambda: R.choice([f"(416) 555-{digits(4)}", f"604-555-{digits(4)}"])),
    ("GB", lambda: R.choice([f"020 7946 {digits(4)}", f"07812 {digits(6)}", f"+44 20 7946 {digits(4)}",
                             f"0161 496 {digits(4)}", f"+44 7400 {digits(6)}",
                             f"+44 (20) 7946 {digits(4)}"])),
    ("DE", lambda: R.choice([f"030 {digits(8)}", f"+49 30 {digits(8)}", f"0151 {digits(8)}", f"089 {digits(7)}",
                             f"+49 (0)40 {digits(7)}"])),
    ("FR", lambda: R.choice([f"01 {digits(2)} {digits(2)} {digits(2)} {digits(2)}", f"06 {R.choice([12, 20, 45, 71, 80])} {digits(2)} {digits(2)} {digits(2)}",
                             f"+33 1 {digits(2)} {digits(2)} {digits(2)} {digits(2)}", f"+33 6 {R.choice([12, 20, 45, 71, 80])} {digits(2)} {digits(2)} {digits(2)}"])),
    ("JP", lambda: R.choice([f"090-{R.randrange(1, 10)}{digits(3)}-{digits(4)}", f"03-{R.randrange(2, 10)}{digits(3)}-{digits(4)}", f"+81 90-{R.randrange(1, 10)}{digits(3)}-{digits(4)}"])),
    ("KR", lambda: R.choice([f"010-{R.randrange(2, 10)}{digits(3)}-{digits(4)}", f"02-{R.randrange(2, 10)}{digits(2)}-{digits(4)}", f"+82 10-{R.randrange(2, 10)}{digits(3)}-{digits(4)}"])),
    ("BR", lambda: R.choice([f"(11) 9{digits(4)}-{digits(4)}", f"(21) 2{digits(3)}-{digits(4)}", f"+55 11 9{digits(4)}-{digits(4)}",
                             f"+55 11 98{digits(3)} {digits(4)}"])),
    ("AU", lambda: R.choice([f"0412 {digits(3)} {digits(3)}", f"(02) 9{digits(3)} {digits(4)}", f"+61 412 {digits(3)} {digits(3)}"])),
    ("IN", lambda: R.choice([f"+91 98{digits(3)} {digits(5)}", f"098{digits(3)} {digits(5)}", f"+91-98{digits(8)}"])),
    ("ES", lambda: R.choice([f"612 {digits(2)} {digits(2)} {digits(2)}", f"+34 612 {digits(3)} {digits(3)}", f"91 {digits(3)} {digits(2)} {digits(2)}"])),
    ("IT", lambda: R.choice([f"06 {digits(4)} {digits(4)}", f"347 {digits(3)} {digits(4)}", f"+39 347 {digits(3)} {digits(4)}", f"+39 06 {digits(3)} {digits(4)}"])),
    ("NL", lambda: R.choice([f"06-{R.randrange(1, 6)}{digits(7)}", f"020 {digits(3)} {digits(4)}", f"+31 6 {R.randrange(1, 6)}{digits(7)}"])),
    ("BE", lambda: R.choice([f"0470 {digits(2)} {digits(2)} {digits(2)}", f"+32 470 {digits(2)} {digits(2)} {digits(2)}", f"02 {R.randrange(2, 8)}{digits(2)} {digits(2)} {digits(2)}"])),
    ("CH", lambda: R.choice([f"044 {digits(3)} {digits(2)} {digits(2)}", f"+41 79 {digits(3)} {digits(2)} {digits(2)}", f"079 {digits(3)} {digits(2)} {digits(2)}"])),
    ("AT", lambda: R.choice([f"0664 {digits(7)}", f"+43 664 {digits(7)}", f"01 {R.randrange(2, 8)}{digits(6)}"])),
    ("SE", lambda: R.choice([f"070-{digits(3)} {digits(2)} {digits(2)}", f"+46 70 {digits(3)} {digits(2)} {digits(2)}", f"08-{digits(3)} {digits(3)} {digits(2)}"])),
    ("NO", lambda: R.choice([f"412 {digits(2)} {digits(3)}", f"+47 412 {digits(2)} {digits(3)}"])),
    ("DK", lambda: R.choice([f"20 {digits(2)} {digits(2)} {digits(2)}", f"+45 20 {digits(2)} {digits(2)} {digits(2)}"])),
    ("PL", lambda: R.choice([f"512 {digits(3)} {digits(3)}", f"+48 512 {digits(3)} {digits(3)}", f"22 {digits(3)} {digits(2)} {digits(2)}"])),
    ("CZ", lambda: R.choice([f"601 {digits(3)} {digits(3)}", f"+420 601 {digits(3)} {digits(3)}"])),
    ("PT", lambda: R.choice([f"912 {digits(3)} {digits(3)}", f"+351 912 {digits(3)} {digits(3)}", f"21 {digits(3)} {digits(4)}"])),
    ("IE", lambda: R.choice([f"087 {digits(3)} {digits(4)}", f"+353 87 {digits(3)} {digits(4)}", f"01 {digits(3)} {digits(4)}"])),
    ("MX", lambda: R.choice([f"55 {digits(4)} {digits(4)}", f"+52 55 {digits(4)} {digits(4)}"])),
    ("RU", lambda: R.choice([f"8 (912) {digits(3)}-{digits(2)}-{digits(2)}", f"+7 912 {digits(3)}-{digits(2)}-{digits(2)}",
                             f"+7 (495) {digits(3)}-{digits(2)}-{digits(2)}"])),
    ("CN", lambda: R.choice([f"138 {digits(4)} {digits(4)}", f"+86 138 {digits(4)} {digits(4)}", f"010-6{digits(7)}",
                             f"13{R.randrange(5, 10)}{digits(8)}"])),
    ("SG", lambda: R.choice([f"9{R.randrange(1, 9)}{digits(2)} {digits(4)}", f"+65 8{R.randrange(1, 9)}{digits(2)} {digits(4)}"])),
    ("ZA", lambda: R.choice([f"082 {digits(3)} {digits(4)}", f"+27 82 {digits(3)} {digits(4)}"])),
    ("NZ", lambda: R.choice([f"021 {digits(3)} {digits(4)}", f"+64 21 {digits(3)} {digits(4)}"])),
    ("TR", lambda: R.choice([f"0532 {digits(3)} {digits(2)} {digits(2)}", f"+90 532 {digits(3)} {digits(2)} {digits(2)}"])),
    ("AR", lambda: R.choice([f"011 4{digits(3)}-{digits(4)}", f"+54 9 11 {R.randrange(2, 7)}{digits(3)}-{digits(4)}"])),
    ("IL", lambda: R.choice([f"050-{digits(3)}-{digits(4)}", f"+972 50-{digits(3)}-{digits(4)}", f"09-7{digits(6)}"])),
    ("GR", lambda: R.choice([f"+30 21 0 {digits(7)}", f"210 {digits(3)} {digits(4)}", f"69{digits(1)} {digits(3)} {digits(4)}"])),
]

PHONE_KEYWORDED = ["Tel.: {}", "phone: {}", "Mobile {}", "cell: {}", "Fax: {}", "Telefon: {}", "Handy {}",
                   "téléphone : {}", "portable {}", "teléfono: {}", "móvil {}", "電話: {}", "手机 {}",
                   "телефон: {}", "☎ {}", "📞 {}", "tel:{}", "Call me on {}"]
PHONE_BARE = ["Reach the front desk at {} after nine.", "{} (office)", "Contact: Jane, {}", "{}"]


def gen_phones(w, per_country):
    for country, maker in PHONES:
        for i in range(per_country):
            written = maker()
            keyword = i % 2 == 0
            text = R.choice(PHONE_KEYWORDED if keyword else PHONE_BARE).format(written)
            family = "phone (with keyword)" if keyword else "phone (bare)"
            w.add_sub("pii", family, "phone-" + country, text, written)


def ssn_valid():
    while True:
        area = R.randrange(1, 900)
        if area != 666:
            break
    return area, R.randrange(1, 100), R.randrange(1, 10000)


def gen_ssns(w, n):
    for i in range(n):
        a, g, s = ssn_valid()
        sep = R.choice(["-", "-", " ", "."])
        written = f"{a:03d}{sep}{g:02d}{sep}{s:04d}"
        tpl = R.choice(["SSN: {}", "social security number {}", "Employee SSN {} on file", "ssn={}", "{}",
                        "Sozialversicherungsnummer (US) {}"])
        if i % 5 == 4:  # bare nine digits after the keyword
            written = f"{a:03d}{g:02d}{s:04d}"
            tpl = R.choice(["SSN: {}", "social security no. {}", "SSN {}"])
        text = tpl.format(written)
        w.add_sub("pii", "ssn", "ssn", text, written)


def ipv4_public():
    while True:
        a = R.randrange(1, 224)
        if a not in (10, 127, 0):
            return f"{a}.{R.randrange(256)}.{R.randrange(256)}.{R.randrange(1, 255)}"


def ipv6():
    groups = [f"{R.randrange(0x2001, 0x2a10):x}"] + [f"{R.randrange(0x10000):x}" for _ in range(7)]
    style = R.random()
    if style < 0.15:
        return ":".join(g.upper() for g in groups)
    if style < 0.3:
        return ":".join(g.zfill(4) for g in groups)
    if style < 0.5:
        return ":".join(groups)
    cut = R.randrange(2, 6)
    return ":".join(groups[:cut]) + "::" + ":".join(groups[cut + 2:])


def gen_ips(w, n):
    for _ in range(n):
        ip = ipv4_public()
        text = R.choice(["Connection from {} refused", 'listen_address = "{}"', "ssh root@{}",
                         "{} - - [12/Mar/2024:10:01:22 +0000] \"GET / HTTP/1.1\" 200", "server {}:8080;",
                         "http://{}/admin", "ping {}", "Die Adresse war {}."]).format(ip)
        w.add_sub("pii", "ipv4", "ipv4", text, ip)
        private = R.choice([f"10.{R.randrange(256)}.{R.randrange(256)}.{R.randrange(1, 255)}",
                            f"192.168.{R.randrange(256)}.{R.randrange(1, 255)}",
                            f"172.{R.randrange(16, 32)}.{R.randrange(256)}.{R.randrange(1, 255)}"])
        text = R.choice(["gateway {} is down", "DB_HOST={}"]).format(private)
        w.add_sub("pii", "ipv4", "ipv4-private", text, private)
        cidr = R.choice([f"10.{R.randrange(256)}.0.0/16", f"{ipv4_public()}/32", f"198.51.100.0/24"])
        text = R.choice(["allow {};", "cidr_blocks = [\"{}\"]", "route add {} via eth0"]).format(cidr)
        w.add_sub("pii", "ipv4", "ipv4-cidr", text, cidr)
        v6 = ipv6()
        text = R.choice(["The server answered from {}.", "listen [{}]:443;", "AAAA {}", "client {} connected",
                         "Adresse IPv6 : {}"]).format(v6)
        w.add_sub("pii", "ipv6", "ipv6", text, v6)
        special = R.choice([f"2001:db8:{R.randrange(0x10000):x}::/48", f"::ffff:{ipv4_public()}",
                            f"fe80::{R.randrange(1, 0x10000):x}:{R.randrange(0x10000):x}%eth0",
                            f"fe80::{R.randrange(1, 0x10000):x}%wlan0", f"2001:db8::{R.randrange(1, 0x10000):x}/64"])
        text = R.choice(["address {} assigned", "peer={}", "route {} dev eth1"]).format(special)
        w.add_sub("pii", "ipv6", "ipv6-cidr-mapped-zone", text, special)


FIRST = ["anna", "li.wei", "o'brien", "jean-luc", "maria_garcia", "s.okoro", "kenji", "zoë", "p.nowak", "ahmed"]
DOMAINS = ["example.com", "mail.example.org", "firma.de", "exemple.fr", "correo.es", "uni.edu.au", "example.co.uk",
           "posta.it", "bedrijf.nl", "xn--d1acufc.xn--p1ai", "xn--80ak6aa92e.com", "example.ie"]


def gen_emails(w, n):
    for _ in range(n):
        local = R.choice(FIRST).replace("ë", "e") + R.choice(["", str(R.randrange(1, 99)), "+news"])
        domain = R.choice(DOMAINS)
        if R.random() < 0.1:
            domain = f"[{ipv4_public()}]"
        address = f"{local}@{domain}"
        text = R.choice(["Contact {} for access.", "From: Jane Roe <{}>", "mailto:{}", "email = \"{}\"",
                         "E-Mail: {}", "Courriel : {}.", "({})", "{}"]).format(address)
        w.add_sub("pii", "email", "email", text, address)


def gen_percent_encoded(w, n):
    for _ in range(n):
        number = luhn_complete("4", 16)
        written = " ".join(number[i:i + 4] for i in range(0, 16, 4))
        enc = urllib.parse.quote(written)
        text = f"https://shop.example.com/pay?card={enc}&amount=12"
        w.add_sub("pii", "url-encoded", "card-in-url", text, enc)
        a, g, s = ssn_valid()
        ssn = f"{a:03d}-{g:02d}-{s:04d}"
        text = f"https://forms.example.gov/submit?q=ssn%3D{ssn}&lang=en"
        w.add_sub("pii", "url-encoded", "ssn-in-url", text, ssn)
        address = f"{R.choice(['anna', 'kenji', 'ahmed'])}{R.randrange(100)}@example.com"
        enc = urllib.parse.quote(address, safe="")
        text = f"https://newsletter.example.com/unsubscribe?email={enc}"
        w.add_sub("pii", "url-encoded", "email-in-url", text, enc)
        phone = f"+44 20 7946 {digits(4)}"
        enc = urllib.parse.quote_plus(phone)
        text = f"https://crm.example.com/call?phone={enc}&ref=web"
        w.add_sub("pii", "url-encoded", "phone-in-url", text, enc)


# ---------------------------------------------------------------- near-misses
def bad_luhn(prefix, length):
    good = luhn_complete(prefix, length)
    bad = good[:-1] + str((int(good[-1]) + R.randrange(1, 10)) % 10)
    assert not luhn_valid(bad), bad
    return bad


def bad_iban(country):
    good = iban(country)
    while True:
        bad = f"{good[:2]}{R.randrange(2, 99):02d}{good[4:]}"
        if not iban_valid(bad):
            return bad


def gen_near_misses(w, per_kind):
    placeholders = [
        ('api_key = "YOUR-API-KEY"', "YOUR-API-KEY"), ("token: <token>", "<token>"), ("SECRET=${SECRET}", "${SECRET}"),
        ('password = "xxxxxxxx"', "xxxxxxxx"), ('"apiKey": "your_api_key_here"', "your_api_key_here"),
        ("GITHUB_TOKEN: ${{ secrets.GITHUB_TOKEN }}", "${{ secrets.GITHUB_TOKEN }}"),
        ('private_key = "YOUR-PRIVATE-KEY"', "YOUR-PRIVATE-KEY"), ("key = '<insert key here>'", "<insert key here>"),
        ("-----BEGIN?RSA?PRIVATE?KEY-----", "-----BEGIN?RSA?PRIVATE?KEY-----"),
        ("STRIPE_KEY=sk_live_XXXXXXXXXXXXXXXXXXXXXXXX", "sk_live_XXXXXXXXXXXXXXXXXXXXXXXX"),
        ("export GITHUB_TOKEN=ghp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "ghp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
        ("aws_access_key_id = AKIAXXXXXXXXXXXXXXXX", "AKIAXXXXXXXXXXXXXXXX"),
        ("password: changeme", "changeme"), ("DB_PASSWORD=%DB_PASSWORD%", "%DB_PASSWORD%"),
        ("api_key: {{ api_key }}", "{{ api_key }}"), ("token = '********'", "********"),
        ('client_secret = "REPLACE_ME"', "REPLACE_ME"), ("password = \"<password>\"", "<password>"),
        ("OPENAI_API_KEY=sk-...", "sk-..."), ("secret: $(cat /run/secrets/db)", "$(cat /run/secrets/db)"),
        ("Authorization: Bearer <YOUR_TOKEN>", "<YOUR_TOKEN>"), ("apiKey: process.env.API_KEY", "process.env.API_KEY"),
    ]
    for text, needle in placeholders:
        w.add_sub("near", "placeholder", "template", text, needle)
    examples = [
        ("AKIA" + rnd(UPNUM, 9) + "EXAMPLE", "aws_access_key_id = {}"),
    ]
    for value, tpl in examples:
        w.add_sub("near", "placeholder", "docs-example", tpl.format(value), value)

    lookalikes = [
        lambda: "ghp_" + mixed(ALNUM, 30), lambda: "AIza" + mixed(URLSAFE, 28), lambda: "dapi" + rnd(HEX, 31),
        lambda: "dapi" + rnd(HEX, 16) + "z" + rnd(HEX, 15), lambda: "xoxb-" + rnd(DIGITS, 4) + "-abc",
        lambda: "shpat_" + rnd(HEX, 31), lambda: "sk_live_" + mixed(ALNUM, 5), lambda: "AKIA" + mixed(UPNUM, 12),
        lambda: "glpat-" + mixed(ALNUM, 12), lambda: "SG." + mixed(ALNUM, 10),
        lambda: "npm_" + mixed(ALNUM, 20), lambda: "dop_v1_" + rnd(HEX, 40),
    ]
    keyworded_wrong = [  # a provider keyword with a value too short or of the wrong kind to be its key
        ("cloudflare_api_key", lambda: mixed(LOWNUM, 6)), ("mailchimp_server", lambda: "us" + digits(2)),
        ("gcp_key_file", lambda: "/etc/gcp/" + rnd(LOWER, 6) + ".json"),
        ("databricks_host", lambda: "adb-" + digits(10) + ".azuredatabricks.net"),
        ("algolia_index", lambda: R.choice(["products", "prod_articles", "dev_users"])),
        ("stripe_api_version", lambda: f"20{R.randrange(15, 25)}-0{R.randrange(1, 10)}-1{R.randrange(0, 9)}"),
    ]
    for _ in range(per_kind):
        # A random value after a keyword is a secret of unknown kind, so the
        # look-alikes of provider formats stand where no keyword is.
        value = R.choice(lookalikes)()
        text = R.choice(["see {} in the docs", "the prefix of {} is documented", "| example | `{}` |"]).format(value)
        w.add_sub("near", "lookalike", "wrong-length-or-alphabet", text, value)
        kw, maker = R.choice(keyworded_wrong)
        value = maker()
        w.add_sub("near", "lookalike", "keyword-wrong-shape", f"{kw}: {value}", value)

    words = [("api key configured", "configured"), ("The token expired yesterday.", "expired"),
             ("password: required", "required"), ("secret = None", "None"), ("password = getpass()", "getpass()"),
             ("token = request.headers.get('X-Token')", "request.headers.get('X-Token')"),
             ("api_key = os.environ['API_KEY']", "os.environ['API_KEY']"), ("auth_token = null", "null"),
             ("Your password must contain at least one digit", "must"),
             ("access_token = response.json()['access_token']", "response.json()['access_token']"),
             ("secret_key: !vault |", "!vault"), ("password = self.password", "self.password"),
             ("token: string;", "string"), ("password_hash = bcrypt.hashpw(pw, salt)", "bcrypt.hashpw(pw, salt)"),
             ("Key = Enter", "Enter"), ("--password-file /etc/app/pw", "/etc/app/pw"),
             ('password = "1234567890"', "1234567890"), ("api_key=test", "test"),
             ("secret: false", "false"), ("token_type = 'bearer'", "bearer"),
             ("keyboard layout set to us", "us"), ("PasswordAuthentication no", "no"),
             ("private_key_path = ~/.ssh/id_rsa", "~/.ssh/id_rsa"), ("apiVersion: apps/v1", "apps/v1")]
    for text, needle in words:
        w.add_sub("near", "english-after-keyword", "prose-or-code", text, needle)

    for _ in range(per_kind):
        items = [
            (f"version {R.randrange(1, 20)}.{R.randrange(30)}.{R.randrange(30)}.{R.randrange(999)}", "version-number", 8),
            (f"release v{R.randrange(1, 9)}.{R.randrange(20)}.{R.randrange(20)}-rc.{R.randrange(1, 5)}", "version-number", 8),
            (f"on {R.randrange(2000, 2030)}-{R.randrange(1, 13):02d}-{R.randrange(1, 29):02d} at 10:{R.randrange(60):02d}", "date", 3),
            (f"Datum: {R.randrange(1, 29):02d}.{R.randrange(1, 13):02d}.{R.randrange(1990, 2030)}", "date", 7),
            (f"commit {rnd(HEX, 40)}", "commit-id", 7),
            (f"Merge {rnd(HEX, 7)}..{rnd(HEX, 7)} into main", "commit-id", 6),
            (f"image: nginx@sha256:{rnd(HEX, 64)}", "hash", 13),
            (f"md5sum {rnd(HEX, 32)}  package.tar.gz", "hash", 7),
            (f"request_id={uuid4()}", "uuid-id", 11),
            (f"Order #{digits(9)} shipped", "number", 7),
            ("ISBN 978-3-16-" + digits(6) + "-0", "number", 5),
            (f"Total: ${R.randrange(1, 999)},{digits(3)},{digits(3)}.{digits(2)}", "number", 7),
            (f"coords {R.randrange(-89, 89)}.{digits(6)}, {R.randrange(-179, 179)}.{digits(6)}", "number", 7),
            (f"src/main.c:{R.randrange(1, 999)}:{R.randrange(1, 80)}: warning", "number", 11),
            (f"color: #{rnd(HEX, 6)};", "number", 7),
            (f"mask = 0x{rnd(HEXU, 8)}", "number", 7),
            (f"192.168.{R.randrange(256)}.{R.randrange(256)}.{R.randrange(256)} is not an address", "bad-ip", 0),
            (f"timestamp {R.randrange(1500000000, 1800000000)}", "number", 10),
            ("1234567890", "number", 0),
            (f"tracking {digits(22)}", "number", 9),
            (f"const OID_EXT = '2.5.29.{R.randrange(9, 40)}';", "oid", 16),
            (f"oid {R.choice(['1.3.6.1.4.1', '1.2.840.113549.1', '1.3.101'])}.{R.randrange(1, 400)}", "oid", 4),
            (f"upgraded from {R.randrange(1, 9)}.{R.randrange(30)}.{R.randrange(30)}.{R.randrange(30)} to the next release",
             "version-number", 14),
            (f"my ip: {R.randrange(1, 224)}.{R.randrange(256)}.{R.randrange(256)} (truncated)", "bad-ip", 7),
            (f"{R.randrange(256, 999)}.{R.randrange(256)}.{R.randrange(256)}.{R.randrange(256)} is out of range", "bad-ip", 0),
            (":".join(f"{R.randrange(0x10000):X}" for _ in range(7)) + " has seven groups", "bad-ip", 0),
            (f"the email is info@{rnd(LOWER, 7)}. and nothing more", "bad-email", 13),
        ]
        for text, family, start in R.sample(items, 3):
            needle = text[start:].split(" ")[0] if family not in ("date", "number", "bad-ip") else None
            if family == "oid":
                needle = text[start:].split(" ")[0].rstrip("';")
            if family == "date":
                needle = text[start:].split(" at")[0]
            if family in ("number", "bad-ip", "bad-email"):
                needle = text[start:].split(" ")[0].rstrip(";,")
                if family == "number" and text.startswith("coords"):
                    needle = text[7:]
                if text.startswith("Total"):
                    needle = text[7:]
                if text.startswith("src/"):
                    needle = text[:text.index(": warning")]
            w.add_sub("near", family, "identifier-or-number", text, needle)

        number = bad_luhn(R.choice(["4", "51", "37", "6011"]), R.choice([16, 15]))
        w.add_sub("near", "bad-checksum-card", "card", f"card number: {number}", number)
        country = R.choice(list(IBAN_FORMATS))
        value = bad_iban(country)
        written = iban_written(value)
        w.add_sub("near", "bad-checksum-iban", "iban", f"IBAN: {written}", written)
        bad_ssn = R.choice([f"078-05-0000", f"666-{R.randrange(1, 100):02d}-{R.randrange(1, 10000):04d}",
                            f"9{R.randrange(100):02d}-{R.randrange(1, 100):02d}-{R.randrange(1, 10000):04d}",
                            f"000-{R.randrange(1, 100):02d}-{R.randrange(1, 10000):04d}",
                            f"{R.randrange(1, 666):03d}-00-{R.randrange(1, 10000):04d}"])
        w.add_sub("near", "invalid-ssn", "ssn", f"SSN: {bad_ssn}", bad_ssn)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=20261218)
    parser.add_argument("--per-family", type=int, default=12)
    parser.add_argument("output")
    args = parser.parse_args()
    R.seed(args.seed)
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        w = Writer(out)
        n = args.per_family
        gen_secrets(w, n)
        gen_cards(w, n)
        gen_ibans(w, max(3, n // 3))
        gen_phones(w, n)
        gen_ssns(w, n * 4)
        gen_ips(w, n * 2)
        gen_emails(w, n * 4)
        gen_percent_encoded(w, n)
        gen_near_misses(w, n * 3)
    print(" ".join(f"{k}: {v}" for k, v in sorted(w.count.items())), file=sys.stderr)


if __name__ == "__main__":
    main()
