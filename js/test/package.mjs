// The package under test: the folder NUMERANT_PACKAGE names (a build's,
// or the canary's), or else `numerant` as installed where the tests run.
import { pathToFileURL } from 'node:url';
import { join, resolve } from 'node:path';

const folder = process.env.NUMERANT_PACKAGE;
export const numerant = await import(
  folder ? pathToFileURL(join(resolve(folder), 'index.js')).href : 'numerant');
