// fsync writes the saved games through to the browser's storage
// (Module.page.syncSavedGames), so a save is kept before its success line is
// shown; a sync that fails, or a file outside the kept folder, gives EIO and
// the save fails as on a full disk. Emscripten's own fd_sync reports a failed
// sync as success.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.syncSavedGames(stream.path).then(function() { wakeUp(0); }, function() { wakeUp(29); });  // 29: EIO
    });
  },
});
