// A module of the site, imported into node as it goes to the browser. The
// site's files are .js without a package.json that makes them modules, so the
// source is imported as a data: address; only a module that imports nothing
// loads this way.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const site = join(dirname(fileURLToPath(import.meta.url)), '..', 'site');

export function importSiteModule(name) {
  const source = readFileSync(join(site, name));
  return import(`data:text/javascript;base64,${source.toString('base64')}`);
}
