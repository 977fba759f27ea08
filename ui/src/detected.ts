// What quillet detects, for the Help view. The native catalogue holds the
// formats themselves; this is the list a reader scans for their provider.

export const DETECTED_KINDS: readonly string[] = [
  "Email addresses, in any script and with internationalised domains",
  "Phone numbers: US formatting, numbers written with + of every country, national numbers of your region, and those of other countries when a word such as phone, Tel. or Handy stands before them or they are grouped as their country writes them, each checked against the numbering plan of its country",
  "Payment card numbers of the brands' published ranges and lengths (Visa, Mastercard, Amex, Discover, JCB, Diners, UnionPay, Maestro, Mir, RuPay, Elo, Troy, Verve, Dankort, UATP) with a valid Luhn checksum",
  "IBANs whose check digits are right",
  "US social security numbers with a valid area, group and serial, also nine digits after \"SSN\"",
  "IPv4 and IPv6 addresses with their network prefix (10.0.0.0/8); version numbers such as 1.2.3.4, loopback, multicast and broadcast addresses are left alone",
  "JSON Web Tokens, signed or not, also encoded once more in base64",
  "Values percent-encoded inside links (?card=4111%201111…)",
  "Private keys: PEM blocks of any kind, PGP private key blocks, PuTTY key files",
  "Passwords and secrets after a keyword in the syntax of many languages and config files, also inside names such as DB_PASSWORD, algoliaToken or X-Octopus-ApiKey, in URLs (user:password@host, found at every level), in -u user:password, and in base64 (Kubernetes Secrets, registry logins)",
  "API keys and tokens of the providers below, whole, with the provider named; bearer tokens and basic credentials in Authorization headers",
  "At High sensitivity, long random-looking strings (commit ids and checksums shown as such are left alone)",
];

export const DETECTED_PROVIDERS: readonly string[] = [
  "1Password", "42", "Ably", "Adobe", "Adyen", "Age", "Airtable", "Akamai", "Alchemy", "Algolia", "Alibaba Cloud",
  "Anthropic", "Asana", "Atlassian", "Authress", "AWS", "Azure", "Bitbucket", "Bitcoin", "Braintree", "Brevo",
  "Buildkite", "CAST AI", "Chargebee", "CircleCI", "ClickHouse", "ClickUp", "Clojars", "Cloudflare", "Cloudinary",
  "Cohere", "Contentful", "Databricks", "Datadog", "DeepL", "DeepSeek", "Defined Networking", "Deno Deploy",
  "DigitalOcean", "Discord", "Django", "Docker", "Docker Hub", "Doppler", "Dropbox", "Duffel", "Dynatrace",
  "EasyPost", "ElevenLabs", "Ethereum", "Figma", "Firebase", "Firecrawl", "Fireworks AI", "Flutterwave", "Fly.io",
  "Frame.io", "GitHub", "GitLab", "GoCardless", "Google", "Google Chat", "Grafana", "Groq", "Harness",
  "HashiCorp Vault", "Heroku", "HubSpot", "Hugging Face", "IFTTT", "Infracost", "Instagram", "Intercom", "JFrog",
  "Klaviyo", "Kubernetes", "Langfuse", "LangSmith", "Laravel", "LaunchDarkly", "Linear", "Lob", "Mailchimp",
  "Mailgun", "Mapbox", "MaxMind", "Meta", "Microsoft Teams", "Mistral", "Mollie", "Netlify", "New Relic", "Ngrok",
  "Notion", "npm", "NuGet", "NVIDIA", "Octopus Deploy", "Okta", "OpenAI", "OpenRouter", "OpenShift", "Paddle",
  "Paystack", "Perplexity", "Photoroom", "Pinecone", "Plaid", "PlanetScale", "PostHog", "Postman", "Prefect",
  "Pulumi", "PyPI", "Rails", "Razorpay", "ReadMe", "Render", "Replicate", "Resend", "Rootly", "RubyGems",
  "Salesforce", "Scaleway", "Scalingo", "Segment", "Sendbird", "SendGrid", "Sentry", "SettleMint", "Shippo",
  "Shopify", "Sidekiq", "Slack", "Snyk", "SonarQube", "Sourcegraph", "Square", "Stability AI", "Stripe", "Supabase",
  "Tailscale", "Tavily", "Telegram", "Tencent Cloud", "Terraform Cloud", "Twilio", "Typeform", "X", "xAI",
  "Yandex Cloud", "Zapier", "Zoho", "Zuplo",
];
