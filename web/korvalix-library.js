// Emscripten library functions the page needs that nothing in our C++ names: SDL's sound,
// built from its own source rather than as Emscripten's port, resumes the browser's audio
// context with autoResumeAudioContext and calls its mixing callback through dynCall, which
// the linker would otherwise leave out.
mergeInto(LibraryManager.library, {
  kx_page_sound_resumes__deps: ['$autoResumeAudioContext', '$dynCall'],
  kx_page_sound_resumes: function() {},
});
